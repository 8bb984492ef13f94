package android.os;

// The process is never really killed: the test sees which pid was asked for and stops by itself.
public class Process {
    public static final int PID = 4242;
    public static volatile int killed = 0;
    public static final int myPid() { return PID; }
    public static final void killProcess(int pid) { killed = pid; }
}
