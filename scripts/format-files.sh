# Sourced by check-format.sh and format.sh: the formatter and the files it covers
# (tracked C and C++ sources; the JDK's copied JNI header is left as it is).
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}

format_files() {
    git ls-files -z -- '*.c' '*.cpp' '*.h' ':!:src/launch/jni/**'
}
