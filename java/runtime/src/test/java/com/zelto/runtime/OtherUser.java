package com.zelto.runtime;

import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFileAttributeView;

/** Files owned by someone else, which only a privileged test run can make. */
final class OtherUser {
    private OtherUser() {}

    /** Hands the file to user id 65534 (nobody); false when this run may not. */
    static boolean giveAway(Path file) {
        try {
            if (Files.getFileAttributeView(file, PosixFileAttributeView.class) == null) return false;
            Files.setAttribute(file, "unix:uid", 65534, LinkOption.NOFOLLOW_LINKS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }
}
