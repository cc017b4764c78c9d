/* Machine-dependent JNI types for the Windows x64 build (mingw-w64). The JDK
 * installed on the build machine ships only its own platform's version of this
 * header; its jni.h is used unchanged. */
#ifndef ZELTO_JNI_MD_H
#define ZELTO_JNI_MD_H

#ifdef _JNI_IMPLEMENTATION_
#define JNIEXPORT __declspec(dllexport)
#else
#define JNIEXPORT __declspec(dllimport)
#endif
#define JNIIMPORT __declspec(dllimport)
#define JNICALL

typedef long jint;
typedef __int64 jlong;
typedef signed char jbyte;

#endif
