#include "JniHooks.h"

#include <memory>

#include "GameApp.h"
#include "JniTransport.h"
#include "PluginUtil.h"
#include "engine/core/Log.h"

extern "C" JNIEXPORT void JNICALL fuselark_main(JNIEnv* env, jobject) {
    static GameApp* app = nullptr;  // never destroyed: the process's end is the game's
    if (app) return;
    fl::logDebug("main: creating the application");
    JavaVM* vm = nullptr;
    if (!JniTransport::getJavaVM() && env && env->GetJavaVM(&vm) == JNI_OK) JniTransport::setJavaVM(vm);
    PluginUtil::setTransport(std::make_unique<JniTransport>());
    app = new GameApp();
}

extern "C" JNIEXPORT void JNICALL Java_com_orvane_fuselark_jni_JniBrige_payHandler(JNIEnv*, jclass) {
    // Stored settings and events belong to the main thread; the caller may be any thread.
    PluginUtil::deliverPaymentFromAnyThread();
}
