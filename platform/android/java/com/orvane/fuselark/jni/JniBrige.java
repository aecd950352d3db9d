package com.orvane.fuselark.jni;

/**
 * The platform side of the game's bridge. The native game finds this class by
 * name, takes its object from {@link #instance()} and calls the doSdk methods
 * on its rendering thread; the names and signatures are fixed by the native
 * side. The app plugs its services in with {@link #setServices}.
 */
public final class JniBrige {
    /** What the app provides. Called on the game's rendering thread: post UI work to the UI thread. */
    public interface Services {
        /** The player's point balance. */
        int getPoint();

        /** Start a coin purchase; on success call {@link JniBrige#payHandler()} from any thread. */
        void pay(String text);

        void toast(String text);

        void payConfirm(String text);

        /** A one-line JSON object with the string members key and value. */
        void analyze(String json);

        /** Share the picture at this path. */
        void share(String imagePath);

        void showSpotAds(String text);
    }

    private static final JniBrige INSTANCE = new JniBrige();

    private volatile Services services;

    private JniBrige() {}

    public static Object instance() {
        return INSTANCE;
    }

    public static void setServices(Services services) {
        INSTANCE.services = services;
    }

    /** -1, the game's "no balance", until services are plugged in. */
    public int doSdkGetPoint() {
        Services s = services;
        return s != null ? s.getPoint() : -1;
    }

    public void doSdkPay(String text) {
        Services s = services;
        if (s != null) s.pay(text);
    }

    public void doSdkToast(String text) {
        Services s = services;
        if (s != null) s.toast(text);
    }

    public void doSdkPayConfirm(String text) {
        Services s = services;
        if (s != null) s.payConfirm(text);
    }

    public void doSdkAnalyze(String json) {
        Services s = services;
        if (s != null) s.analyze(json);
    }

    public void doSdkShare(String imagePath) {
        Services s = services;
        if (s != null) s.share(imagePath);
    }

    public void doSdkShowSpotAds(String text) {
        Services s = services;
        if (s != null) s.showSpotAds(text);
    }

    /** A coin purchase succeeded. Any thread; the game adds the coins on its next frame. */
    public static native void payHandler();
}
