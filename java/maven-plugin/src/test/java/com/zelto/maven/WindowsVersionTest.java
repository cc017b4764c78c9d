package com.zelto.maven;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class WindowsVersionTest {
    @Test
    void leadingNumbersArePaddedToFour() {
        String[][] cases = {
            {"1.2.3-SNAPSHOT", "1.2.3.0"},
            {"1.2.3", "1.2.3.0"},
            {"2", "2.0.0.0"},
            {"1.0-beta-2", "1.0.0.0"},
            {"4.5.6.7", "4.5.6.7"},
            {"4.5.6.7.8", "4.5.6.7"},
            {"65535.0.1", "65535.0.1.0"},
            {" 3.1 ", "3.1.0.0"},
        };
        for (String[] c : cases) assertEquals(c[1], WindowsVersion.of(c[0]), c[0]);
    }

    @Test
    void aVersionWithoutUsableNumbersGivesNone() {
        for (String version : new String[] {"SNAPSHOT", "v1.2", "", "65536.1", "1.99999999999", ".1"})
            assertEquals(null, WindowsVersion.of(version), version);
        assertEquals(null, WindowsVersion.of(null));
    }
}
