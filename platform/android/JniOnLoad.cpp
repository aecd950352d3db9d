// Kept apart from the rest of fl_jni so that a shell which already defines
// JNI_OnLoad can leave it out: fuselark_main then finds the VM itself.

#include <jni.h>

#include "JniTransport.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniTransport::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
