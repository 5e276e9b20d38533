/* A stand-in for a library the program loads at its first use: built under
   that library's file name, with none of its functions (support/
   WithoutLibraries.h). */
int vestora_missing_library;
