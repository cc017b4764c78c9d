package com.zelto.runtime;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class LauncherTempDirectoriesTest {
    private static final long DAY = LauncherTempDirectories.UNLOCKED_AGE_MILLIS;

    @TempDir
    Path parent;

    private Path launcherDirectory(String name) throws Exception {
        Path directory = Files.createDirectory(parent.resolve(name));
        Files.write(directory.resolve("app.jar"), new byte[] {1, 2, 3});
        Files.createDirectory(directory.resolve("sub"));
        Files.write(directory.resolve("sub").resolve("data.bin"), new byte[] {4});
        return directory;
    }

    private static void withLockFile(Path directory) throws Exception {
        Files.write(directory.resolve(LauncherTempDirectories.LOCK_FILE), new byte[0]);
    }

    private static void age(Path directory, long millisAgo) throws Exception {
        Files.setLastModifiedTime(directory, FileTime.fromMillis(System.currentTimeMillis() - millisAgo));
    }

    private Set<String> namesIn(Path directory) throws Exception {
        Set<String> names = new TreeSet<String>();
        try (Stream<Path> entries = Files.list(directory)) {
            entries.forEach(entry -> names.add(entry.getFileName().toString()));
        }
        return names;
    }

    @Test
    void theNamingPatternIsTheLaunchers() {
        for (String name : new String[] {"ztoAb12Cd.tmp_dir123", "zto1F2E.tmp_dir4294967295", "ztoa.tmp_dir0"})
            assertTrue(LauncherTempDirectories.isLauncherName(name), name);
        for (String name : new String[] {"zto.tmp_dir1", "ztoAB.tmp_dir", "ztoAB.tmp", "xztoAB.tmp_dir1",
                "ztoAB.tmp_dir1x", "zto_p123.tmp", "ztoA-B.tmp_dir1", "tvk_nlog_abc", "ztoA.tmp_dir1.tmp_dir2",
                "ztoA\u00e9.tmp_dir1", "zto", ""})
            assertFalse(LauncherTempDirectories.isLauncherName(name), name);
    }

    private static final long NO_LIMIT = Long.MAX_VALUE / 4;

    private static void removeEarlier(Path own, long now) {
        LauncherTempDirectories.removeEarlier(own, now, System.nanoTime() + NO_LIMIT);
    }

    @Test
    void freeLocksAndOldLocklessDirectoriesGoHeldAndYoungOnesStay() throws Exception {
        Path own = launcherDirectory("ztoOWN111.tmp_dir1");
        withLockFile(own);
        Path ended = launcherDirectory("ztoEND222.tmp_dir2");
        withLockFile(ended);
        age(ended, 10 * DAY);
        Path endedYoung = launcherDirectory("ztoEND333.tmp_dir3");
        withLockFile(endedYoung);
        Path running = launcherDirectory("ztoRUN444.tmp_dir4");
        Path killedLongAgo = launcherDirectory("ztoOLD555.tmp_dir5");
        age(killedLongAgo, DAY + 60_000);
        Path starting = launcherDirectory("ztoNEW666.tmp_dir6");
        Path unrelated = launcherDirectory("unrelated");
        age(unrelated, 10 * DAY);
        LockHolder holder = LockHolder.lock(running.resolve(LauncherTempDirectories.LOCK_FILE));
        try {
            age(running, 10 * DAY);
            removeEarlier(own, System.currentTimeMillis());
        } finally {
            holder.close();
        }
        assertEquals(new TreeSet<String>(java.util.Arrays.asList("ztoOWN111.tmp_dir1", "ztoRUN444.tmp_dir4",
                "ztoNEW666.tmp_dir6", "unrelated")), namesIn(parent));
        assertEquals(namesIn(starting), namesIn(unrelated));
        assertEquals(new TreeSet<String>(java.util.Arrays.asList("app.jar", "sub", LauncherTempDirectories.LOCK_FILE)),
                namesIn(own));
        assertTrue(Files.exists(running.resolve("sub").resolve("data.bin")));
    }

    // A process's own directory is never locked by the library: the launcher's lock and
    // one of the VM's would conflict inside one process.
    @Test
    void theOwnDirectoryGoesAtTheEndTheLockFileLastAndNeverThroughALink() throws Exception {
        Path own = launcherDirectory("ztoAAA.tmp_dir1");
        withLockFile(own);
        Path outside = Files.createDirectory(parent.resolve("outside"));
        Files.write(outside.resolve("keep.txt"), new byte[] {9});
        Files.createSymbolicLink(own.resolve("link-out"), outside);
        LauncherTempDirectories.removeOwn(own);
        assertFalse(Files.exists(own));
        assertEquals(new TreeSet<String>(java.util.Arrays.asList("keep.txt")), namesIn(outside));
    }

    @Test
    void whatCannotBeRemovedKeepsTheLockFileForTheNextStart() throws Exception {
        Path own = launcherDirectory("ztoAAA.tmp_dir1");
        withLockFile(own);
        Path stuck = own.resolve("sub").resolve("data.bin");
        Undeletable held = Undeletable.hold(stuck);
        assumeTrue(held != null, "this system offers no way to keep a file from being deleted");
        try {
            LauncherTempDirectories.removeOwn(own);
            assertTrue(Files.exists(own.resolve(LauncherTempDirectories.LOCK_FILE)));
            assertTrue(Files.exists(stuck));
            assertFalse(Files.exists(own.resolve("app.jar")));
        } finally {
            held.release();
        }
        removeEarlier(launcherDirectory("ztoCCC.tmp_dir3"), System.currentTimeMillis());
        assertFalse(Files.exists(own));
    }

    @Test
    void theWorkStopsWhenTheBudgetIsSpent() throws Exception {
        Path own = launcherDirectory("ztoOWN.tmp_dir1");
        Path ended = launcherDirectory("ztoEND.tmp_dir2");
        withLockFile(ended);
        LauncherTempDirectories.removeEarlier(own, System.currentTimeMillis(), System.nanoTime() - 1);
        assertTrue(Files.exists(ended.resolve("app.jar")));
        removeEarlier(own, System.currentTimeMillis());
        assertFalse(Files.exists(ended));
    }

    @Test
    void linksAreNeverFollowedOutOfTheParent() throws Exception {
        Path outside = Files.createTempDirectory("zelto-outside");
        try {
            Files.write(outside.resolve("keep.txt"), new byte[] {9});
            Path own = launcherDirectory("ztoOWN.tmp_dir1");
            Path linkNamedLikeALauncherDirectory = parent.resolve("ztoLINK.tmp_dir2");
            Files.createSymbolicLink(linkNamedLikeALauncherDirectory, outside);
            Path ended = launcherDirectory("ztoEND.tmp_dir3");
            withLockFile(ended);
            Files.createSymbolicLink(ended.resolve("link-out"), outside);
            Files.createSymbolicLink(ended.resolve("file-out"), outside.resolve("keep.txt"));
            Path lockIsALink = launcherDirectory("ztoLNK.tmp_dir4");
            Files.createSymbolicLink(lockIsALink.resolve(LauncherTempDirectories.LOCK_FILE), outside.resolve("keep.txt"));
            removeEarlier(own, System.currentTimeMillis() + 10 * DAY);
            assertFalse(Files.exists(ended));
            assertTrue(Files.isSymbolicLink(linkNamedLikeALauncherDirectory));
            assertTrue(Files.exists(lockIsALink.resolve("app.jar")));
            assertEquals(new TreeSet<String>(java.util.Arrays.asList("keep.txt")), namesIn(outside));
        } finally {
            LauncherTempDirectories.removeTree(outside, null);
        }
    }

    @Test
    void directoriesOfOtherUsersAreLeftAlone() throws Exception {
        Path own = launcherDirectory("ztoOWN.tmp_dir1");
        Path foreign = launcherDirectory("ztoFOR.tmp_dir2");
        age(foreign, 10 * DAY);
        assumeTrue(OtherUser.giveAway(foreign), "only a privileged test run can make a directory of another user");
        removeEarlier(own, System.currentTimeMillis());
        assertTrue(Files.exists(foreign.resolve("sub").resolve("data.bin")));
    }
}
