// A shared library loaded when its first user needs it rather than with the
// program: the libraries only some commands use (transfers, digests and
// signatures, SOAP) are not mapped and relocated by every start.
#pragma once

namespace platform {

class TLateLibrary {
public:
    // Opens the library by its file name (its own symbols kept to itself);
    // once opened it stays loaded for the run, so the functions taken from
    // it stay valid after this object is gone.
    explicit TLateLibrary(const char* fileName);

    // Sets function to the library's function of that name; a function not
    // found leaves it null and the library incomplete.
    template <class F>
    void Get(F& function, const char* name)
    {
        function = reinterpret_cast<F>(Symbol(name));
        complete_ = complete_ && function != nullptr;
    }

    // Whether the library was loaded and has every function asked for.
    bool Complete() const { return handle_ != nullptr && complete_; }

private:
    void* Symbol(const char* name) const;

    void* handle_ = nullptr;
    bool complete_ = true;
};

}  // namespace platform

// A late library's functions as the members of a struct: LIST(F) names
// F(function) for each function the callers use; each becomes a pointer of
// its type under its own name, and `loaded` tells whether every one was
// found (when not, none may be called).
#define VESTORA_LATE_TABLE(LIST) \
    bool loaded = false;         \
    LIST(VESTORA_LATE_POINTER_)
#define VESTORA_LATE_POINTER_(name) decltype(&::name) name = nullptr;

// The struct T of the list LIST filled from the library of that file name
// (an expression; the library stays loaded for the run).
#define VESTORA_LATE_LOAD(T, LIST, fileName)        \
    [] {                                             \
        T table_;                                    \
        ::platform::TLateLibrary library_(fileName); \
        LIST(VESTORA_LATE_GET_)                      \
        table_.loaded = library_.Complete();         \
        return table_;                               \
    }()
#define VESTORA_LATE_GET_(name) library_.Get(table_.name, #name);
