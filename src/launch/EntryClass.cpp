#include "launch/EntryClass.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"

namespace {

// What a stack trace shows for the entry class's frame: the frame is the launcher's, and the class it names need not
// exist among the application's (a main class that was not found), so it must not read as the application's code.
const char kEntrySourceFile[] = "launcher entry class";
const char kEntryLoaderName[] = "zelto-launcher";

void putU2(std::string& out, size_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void putU4(std::string& out, size_t value) {
    putU2(out, (value >> 16) & 0xFFFF);
    putU2(out, value & 0xFFFF);
}

void putUtf8(std::string& out, const std::string& text) {
    out += '\x01';
    putU2(out, text.size());
    out += text;
}

// Letters, digits, '_', '$' and '-' in dot-separated parts: a class name in
// any class file and a WM_CLASS without surprises; java.* is the platform's own.
bool isUsableName(const std::string& name) {
    if (name.empty() || name.size() > 1000 || name.rfind("java.", 0) == 0) return false;
    char previous = '.';
    for (char c : name) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '$' || c == '-';
        if (!word && (c != '.' || previous == '.')) return false;
        previous = c;
    }
    return previous != '.';
}

// A loader that Java 9 and later name in every frame of its classes ("zelto-launcher//org.acme.App.main"); Java 8
// has no names, and its loader is unnamed.
jobject namedLoader(JNIEnv* env, jclass urlLoaderClass, jobjectArray noUrls, jobject parent) {
    jmethodID named =
        env->GetMethodID(urlLoaderClass, "<init>", "(Ljava/lang/String;[Ljava/net/URL;Ljava/lang/ClassLoader;)V");
    if (env->ExceptionCheck()) env->ExceptionClear();
    jstring name = named ? env->NewStringUTF(kEntryLoaderName) : nullptr;
    jobject loader = name ? env->NewObject(urlLoaderClass, named, name, noUrls, parent) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (loader) return loader;
    jmethodID construct = env->GetMethodID(urlLoaderClass, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
    return construct ? env->NewObject(urlLoaderClass, construct, noUrls, parent) : nullptr;
}

}  // namespace

std::string entryClassFile(const std::string& name, const std::string& target) {
    std::string out("\xCA\xFE\xBA\xBE", 4);
    putU2(out, 0);
    putU2(out, 49);                               // Java 5: no stack map frames needed
    putU2(out, 14);                               // constant pool count: entries 1 to 13
    putUtf8(out, name);                           // 1
    out += '\x07', putU2(out, 1);                 // 2 this class
    putUtf8(out, "java/lang/Object");             // 3
    out += '\x07', putU2(out, 3);                 // 4 super class
    putUtf8(out, "main");                         // 5
    putUtf8(out, "([Ljava/lang/String;)V");       // 6
    putUtf8(out, target);                         // 7
    out += '\x07', putU2(out, 7);                 // 8 the target class
    out += '\x0C', putU2(out, 5), putU2(out, 6);  // 9 main:([Ljava/lang/String;)V
    out += '\x0A', putU2(out, 8), putU2(out, 9);  // 10 target.main
    putUtf8(out, "Code");                         // 11
    putUtf8(out, "SourceFile");                   // 12
    putUtf8(out, kEntrySourceFile);               // 13
    putU2(out, 0x0031);                           // public final super
    putU2(out, 2);
    putU2(out, 4);
    putU2(out, 0);       // interfaces
    putU2(out, 0);       // fields
    putU2(out, 1);       // methods
    putU2(out, 0x0009);  // public static
    putU2(out, 5);
    putU2(out, 6);
    putU2(out, 1);                                      // attributes: Code
    const std::string code("\x2A\xB8\x00\x0A\xB1", 5);  // aload_0; invokestatic #10; return
    putU2(out, 11);
    putU4(out, 12 + code.size());
    putU2(out, 1);  // max stack
    putU2(out, 1);  // max locals
    putU4(out, code.size());
    out += code;
    putU2(out, 0);  // exception table
    putU2(out, 0);  // code attributes
    putU2(out, 1);  // class attributes: SourceFile
    putU2(out, 12);
    putU4(out, 2);
    putU2(out, 13);
    return out;
}

jclass defineEntryClass(JNIEnv* env, const std::string& name, const std::string& target) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jclass urlLoaderClass = env->FindClass("java/net/URLClassLoader");
    jclass urlClass = env->FindClass("java/net/URL");
    jmethodID systemLoader =
        loaderClass ? env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;")
                    : nullptr;
    jobject parent = systemLoader ? env->CallStaticObjectMethod(loaderClass, systemLoader) : nullptr;
    jobjectArray noUrls = urlClass && parent ? env->NewObjectArray(0, urlClass, nullptr) : nullptr;
    jobject loader = noUrls && urlLoaderClass ? namedLoader(env, urlLoaderClass, noUrls, parent) : nullptr;
    std::string bytes = entryClassFile(name, target);
    jclass entry = loader ? env->DefineClass(name.c_str(), loader, reinterpret_cast<const jbyte*>(bytes.data()),
                                             static_cast<jsize>(bytes.size()))
                          : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    return entry;
}

std::string entryClassName() {
    std::string name = getConfigString(key::kAppId);
    if (name.empty()) name = getConfigString(key::kMainClass);
    if (!isUsableName(name)) return "";
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}
