package com.orvane.fuselark.jni;

import java.util.ArrayList;
import java.util.List;

/** Test double of the phone's bridge class: records every call; the test steers it through the static fields. */
public final class JniBrige {
    /** What instance() gives: 0 the bridge, 1 an object without bridge methods, 2 null, 3 it throws. */
    public static int instanceMode = 0;
    public static int points = 0;
    /** The next bridge call throws. */
    public static boolean throwNext = false;

    /** The code points of the last text received, in hex, as Java decoded them. */
    public static String lastCodePoints = "";

    private static final List<String> calls = new ArrayList<>();
    private static Thread payThread;

    public static Object instance() {
        switch (instanceMode) {
            case 1: return new Object();
            case 2: return null;
            case 3: throw new IllegalStateException("no bridge today");
            default: return new JniBrige();
        }
    }

    /** The calls since the last take, oldest first, as "name text". */
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    /** Waits for the purchase thread that doSdkPay started. */
    public static void joinPayThread() throws InterruptedException {
        Thread t;
        synchronized (JniBrige.class) {
            t = payThread;
            payThread = null;
        }
        if (t != null) t.join();
    }

    /** Live threads called `name`. */
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) n++;
        }
        return n;
    }

    private static synchronized void record(String name, String text) {
        StringBuilder points = new StringBuilder();
        text.codePoints().forEach(c -> points.append(points.length() == 0 ? "" : " ").append(Integer.toHexString(c)));
        lastCodePoints = points.toString();
        calls.add(name + " " + text);
        throwIfAsked();
    }

    private static synchronized void throwIfAsked() {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("refused by the test");
        }
    }

    public int doSdkGetPoint() {
        synchronized (JniBrige.class) {
            calls.add("doSdkGetPoint");
        }
        throwIfAsked();
        return points;
    }

    /** Succeeds at once, reporting from a thread of its own as a payment service would. */
    public void doSdkPay(String text) {
        record("doSdkPay", text);
        Thread t = new Thread(JniBrige::payHandler, "payment");
        synchronized (JniBrige.class) {
            payThread = t;
        }
        t.start();
    }

    public void doSdkToast(String text) { record("doSdkToast", text); }

    public void doSdkPayConfirm(String text) { record("doSdkPayConfirm", text); }

    public void doSdkAnalyze(String text) { record("doSdkAnalyze", text); }

    public void doSdkShare(String text) { record("doSdkShare", text); }

    public void doSdkShowSpotAds(String text) { record("doSdkShowSpotAds", text); }

    public static native void payHandler();
}
