import com.zelto.runtime.Zelto;

// Prints the wall-clock millisecond at which main runs. With the argument "restart", a first start then prints the
// millisecond of its restart request and restarts; the restarted start prints its own main's millisecond.
public final class RestartTimer {
    public static void main(String[] args) {
        long now = System.currentTimeMillis();
        boolean restart = args.length > 0 && args[0].equals("restart");
        if (restart && !Zelto.isRestart()) {
            System.out.println("request " + System.currentTimeMillis());
            System.out.flush();
            Zelto.restart();
        }
        System.out.println("main " + now);
    }
}
