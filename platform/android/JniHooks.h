#pragma once
// The native entry points the phone's side reaches.

#include <jni.h>

extern "C" {

/// The native start hook. The phone shell's native glue calls it once, on the
/// thread that will run the engine and before the engine starts: it logs
/// "main: creating the application" at debug level, installs the JNI transport
/// (finding the VM through `env` when JNI_OnLoad did not record one) and
/// creates the single GameApp, which lives as long as the process. Later calls
/// do nothing (an activity recreated in the same process keeps the game).
JNIEXPORT void JNICALL fuselark_main(JNIEnv* env, jobject thiz);

/// The bridge class's `static native void payHandler()`: a coin purchase
/// succeeded. Any thread; the game credits it at the start of the next frame.
JNIEXPORT void JNICALL Java_com_orvane_fuselark_jni_JniBrige_payHandler(JNIEnv* env, jclass cls);

}  // extern "C"
