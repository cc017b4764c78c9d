package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class ArgumentSplitterTest {
    @Test
    void followsTheSharedTableOfQuotingRules() throws Exception {
        List<TokenizerTable.Case> cases = TokenizerTable.read();
        assertFalse(cases.isEmpty(), "the shared table holds no case");
        for (TokenizerTable.Case c : cases) {
            List<String> arguments = new ArrayList<String>();
            boolean closed = ArgumentSplitter.split(c.input, arguments);
            assertEquals(c.closed, closed, "closed, table line " + c.line);
            assertEquals(c.arguments, arguments, "arguments, table line " + c.line);
        }
    }
}
