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

    // A lock file made a minute ago: older than a start's moment between creating and locking it.
    private static void withLockFile(Path directory) throws Exception {
        Path lock = Files.write(directory.resolve(LauncherTempDirectories.LOCK_FILE), new byte[0]);
        age(lock, 60_000);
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

    // A system property can name any folder: only the launcher's own kind of directory, held by a running launcher,
    // counts as this start's, and nothing beside anything else is cleaned.
    @Test
    void onlyAHeldDirectoryOfTheLaunchersFormIsARunningStarts() throws Exception {
        Path held = launcherDirectory("ztoHELD1.tmp_dir1");
        Path free = launcherDirectory("ztoFREE2.tmp_dir2");
        withLockFile(free);
        Path lockless = launcherDirectory("ztoNONE3.tmp_dir3");
        Path precious = launcherDirectory("precious");
        Path heldButNamedByHand = launcherDirectory("precious2");
        Path link = Files.createSymbolicLink(parent.resolve("ztoLINK4.tmp_dir4"), held);
        LockHolder heldLock = LockHolder.lock(held.resolve(LauncherTempDirectories.LOCK_FILE));
        LockHolder otherLock = LockHolder.lock(heldButNamedByHand.resolve(LauncherTempDirectories.LOCK_FILE));
        // Where the system shows processes, the launcher's record of this very process names it too (its lock may be
        // a classic one, which a probe of this process's own would release).
        Path recorded = launcherDirectory("ztoSELF6.tmp_dir6");
        String self = selfPid();
        boolean withProc = self != null && OwnerProcesses.startTimeOf(self) != null;
        if (withProc)
            Files.write(recorded.resolve(LauncherTempDirectories.LOCK_FILE),
                    (self + " " + OwnerProcesses.startTimeOf(self) + "\n").getBytes("US-ASCII"));
        Path recordsInit = launcherDirectory("ztoINIT7.tmp_dir7");
        if (OwnerProcesses.startTimeOf("1") != null)
            Files.write(recordsInit.resolve(LauncherTempDirectories.LOCK_FILE),
                    ("1 " + OwnerProcesses.startTimeOf("1") + "\n").getBytes("US-ASCII"));
        try {
            assertTrue(LauncherTempDirectories.isRunningLauncherDirectory(held));
            assertEquals(withProc, LauncherTempDirectories.isRunningLauncherDirectory(recorded));
            for (Path other : new Path[] {free, lockless, precious, heldButNamedByHand, link, recordsInit,
                    held.resolve("sub"), parent.resolve("ztoGONE5.tmp_dir5")})
                assertFalse(LauncherTempDirectories.isRunningLauncherDirectory(other), other.toString());
        } finally {
            heldLock.close();
            otherLock.close();
        }
    }

    // The budget is looked at between the entries of one directory too: a directory cut short keeps its lock file,
    // which tells the next start to go on with it.
    @Test
    void theBudgetIsLookedAtBetweenEntriesAndTheNextStartGoesOn() throws Exception {
        Path own = launcherDirectory("ztoOWN.tmp_dir1");
        Path ended = launcherDirectory("ztoEND.tmp_dir2");
        for (int i = 0; i < 40; i++) Files.write(ended.resolve("file" + i), new byte[] {1});
        withLockFile(ended);
        age(ended.resolve(LauncherTempDirectories.LOCK_FILE), DAY);
        java.util.function.LongSupplier real = LauncherTempDirectories.clock;
        final long[] reads = {0};
        LauncherTempDirectories.clock = () -> reads[0]++;
        try {
            LauncherTempDirectories.removeEarlier(own, System.currentTimeMillis(), 20);
        } finally {
            LauncherTempDirectories.clock = real;
        }
        assertTrue(Files.exists(ended.resolve(LauncherTempDirectories.LOCK_FILE)));
        assertTrue(namesIn(ended).size() > 1, namesIn(ended).toString());
        assertTrue(namesIn(ended).size() < 40, namesIn(ended).toString());
        removeEarlier(own, System.currentTimeMillis());
        assertFalse(Files.exists(ended));
    }

    // A start creates its lock file and locks it a moment later: a free lock file only seconds old is in use.
    @Test
    void aFreeLockFileOnlySecondsOldIsLeftAlone() throws Exception {
        Path own = launcherDirectory("ztoOWN.tmp_dir1");
        Path starting = launcherDirectory("ztoNEW.tmp_dir2");
        Files.write(starting.resolve(LauncherTempDirectories.LOCK_FILE), new byte[0]);
        Path ended = launcherDirectory("ztoEND.tmp_dir3");
        withLockFile(ended);
        age(ended.resolve(LauncherTempDirectories.LOCK_FILE), 60_000);
        removeEarlier(own, System.currentTimeMillis());
        assertTrue(Files.exists(starting.resolve("app.jar")));
        assertFalse(Files.exists(ended));
    }

    // Where the launcher's lock could not be taken or was lost, the owner it recorded in the lock file
    // ("pid start-time") keeps the directory while that process runs; a reused pid does not.
    @Test
    void aFreeLockFileWhoseRecordedOwnerRunsIsLeftAlone() throws Exception {
        String self = selfPid();
        assumeTrue(self != null && OwnerProcesses.startTimeOf(self) != null, "no /proc on this system");
        Path own = launcherDirectory("ztoOWN.tmp_dir1");
        String[][] cases = {
            {"ztoRUN.tmp_dir2", self + " " + OwnerProcesses.startTimeOf(self) + "\n", "stays"},
            {"ztoREUSED.tmp_dir3", self + " 1\n", "goes"},
            {"ztoGONE.tmp_dir4", "999999999 12\n", "goes"},
            {"ztoJUNK.tmp_dir5", "not a record", "goes"},
        };
        for (String[] c : cases) {
            Path directory = launcherDirectory(c[0]);
            Path lock = Files.write(directory.resolve(LauncherTempDirectories.LOCK_FILE), c[1].getBytes("US-ASCII"));
            age(lock, DAY);
        }
        removeEarlier(own, System.currentTimeMillis());
        for (String[] c : cases)
            assertEquals(c[2].equals("stays"), Files.exists(parent.resolve(c[0]).resolve("app.jar")), c[0]);
    }

    // An older launcher made no lock file: its directory stays, however old, while a running process holds one of
    // its files open.
    @Test
    void anOldDirectoryWithoutALockFileStaysWhileAProcessHoldsItsFiles() throws Exception {
        assumeTrue(Files.isDirectory(java.nio.file.Paths.get("/proc/self/fd")), "no /proc on this system");
        Path own = launcherDirectory("ztoOWN.tmp_dir1");
        Path older = launcherDirectory("ztoOLDER.tmp_dir2");
        age(older, 10 * DAY);
        java.io.InputStream open = Files.newInputStream(older.resolve("sub").resolve("data.bin"));
        try {
            removeEarlier(own, System.currentTimeMillis());
            assertTrue(Files.exists(older.resolve("app.jar")));
        } finally {
            open.close();
        }
        removeEarlier(own, System.currentTimeMillis());
        assertFalse(Files.exists(older));
    }

    private static String selfPid() {
        try {
            return java.nio.file.Paths.get("/proc/self").toRealPath().getFileName().toString();
        } catch (java.io.IOException | RuntimeException e) {
            return null;
        }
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
            LauncherTempDirectories.removeTree(outside, null, System.nanoTime() + NO_LIMIT);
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
