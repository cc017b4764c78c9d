package com.example.demo;

import com.zelto.runtime.UserVmOptions;
import com.zelto.runtime.Zelto;
import java.io.IOException;
import javax.swing.JComboBox;
import javax.swing.JLabel;
import javax.swing.JOptionPane;
import javax.swing.JPanel;

/**
 * A settings dialog that offers "memory": the choice goes into the user's own VM options as -Xmx, and the
 * application restarts with it, since a running VM cannot change its heap. Start the demo with the argument
 * {@code --memory-settings} to see it.
 */
final class MemorySettings {
    private static final String[] SIZES = {"512m", "1g", "2g", "4g", "8g"};

    private MemorySettings() {}

    static void show() throws IOException {
        UserVmOptions options = Zelto.userVmOptions();
        String current = options.get("-Xmx");
        JComboBox<String> sizes = new JComboBox<String>(SIZES);
        sizes.setSelectedItem(current != null ? current : "1g");
        JPanel panel = new JPanel();
        panel.add(new JLabel("Memory (now " + Runtime.getRuntime().maxMemory() / (1024 * 1024) + " MB):"));
        panel.add(sizes);
        int answer = JOptionPane.showConfirmDialog(null, panel, "Settings", JOptionPane.OK_CANCEL_OPTION);
        String chosen = (String) sizes.getSelectedItem();
        if (answer != JOptionPane.OK_OPTION || chosen.equals(current)) return;
        options.set("-Xmx", chosen);
        if (!Zelto.canRestart()) {
            options.save(); // takes effect at the next start
            JOptionPane.showMessageDialog(null, "The new memory size takes effect at the next start.");
            return;
        }
        int restart = JOptionPane.showConfirmDialog(null, "Restart now with " + chosen + "?", "Settings",
                JOptionPane.YES_NO_OPTION);
        if (restart == JOptionPane.YES_OPTION) {
            Zelto.restart(options); // saves, ends this process normally, and the launcher starts it again
        } else {
            options.save();
        }
    }
}
