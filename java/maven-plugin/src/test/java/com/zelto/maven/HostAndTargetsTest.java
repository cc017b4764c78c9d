package com.zelto.maven;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import org.junit.jupiter.api.Test;

class HostAndTargetsTest {
    @Test
    void theBuilderFitsTheHost() throws ToolException {
        assertEquals("linux-x86_64/zelto-pack", ToolSet.builderFor("Linux", "amd64"));
        assertEquals("linux-x86_64/zelto-pack", ToolSet.builderFor("Linux", "x86_64"));
        assertEquals("windows-x64/zelto-pack.exe", ToolSet.builderFor("Windows 11", "amd64"));
        assertEquals("windows-x64/zelto-pack.exe", ToolSet.builderFor("Windows Server 2022", "amd64"));
    }

    @Test
    void anotherHostIsRefusedNamingTheSupportedOnes() {
        String[][] hosts = {{"Mac OS X", "aarch64"}, {"Mac OS X", "x86_64"}, {"Linux", "aarch64"}, {"Windows 10", "x86"}};
        for (String[] host : hosts) {
            ToolException e = assertThrows(ToolException.class, () -> ToolSet.builderFor(host[0], host[1]));
            assertEquals("zelto-maven-plugin has no builder for this machine (" + host[0] + ", " + host[1]
                    + "): it runs on Linux x86-64 and Windows x64", e.getMessage());
        }
    }

    @Test
    void targetsAreAListOfPlatformsEachOnce() throws ToolException {
        assertEquals(Arrays.asList(Target.LINUX, Target.WINDOWS), Target.parseList("linux,windows"));
        assertEquals(Arrays.asList(Target.WINDOWS), Target.parseList(" Windows ,windows,"));
        assertEquals("app.exe", Target.WINDOWS.fileName("app"));
        assertEquals("app", Target.LINUX.fileName("app"));
        assertTrue(assertThrows(ToolException.class, () -> Target.parseList("linux,mac")).getMessage()
                .contains("unknown target 'mac'"));
        assertThrows(ToolException.class, () -> Target.parseList(" , "));
    }
}
