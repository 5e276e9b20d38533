// A program-wide hook (a message sink, a dialog handler, a factory slot, a
// provider ...) set for a scope and put back when the scope ends, however it
// ends: a failed ASSERT returns from the test early, and the hook must not
// stay set for the tests after it.
//
//   vestora_test::ScopedHook dialogs(SetFileDialogHandler, [&](TOpenDialog* d) { ... });
//
// Three kinds of hook:
//  - a setter that answers the hook it replaces (most of them): that one is
//    put back;
//  - a hook read and set by two calls: ScopedHook(get, set, value) puts back
//    what `get` answered before;
//  - a slot the program fills (a class's static hook, a service's function):
//    ScopedHook(slot, value) puts back what the slot held.
// A setter that answers nothing cannot say what to put back, so the guard
// refuses it (it does not compile): the program may have set that hook
// (the shell's page-field hook is set at start-up), and emptying it after
// the scope would take it from every later test. Give such a setter its
// getter, ScopedHook(get, set, value), or let it answer the hook it replaces.
//
// A fixture keeps a default-made guard as a member (declared before what
// uses the hook, so it is put back last) and assigns it in SetUp.  A guard
// assigned to one that holds a hook already takes it over: both are put
// back, the newer first.  Setting the same hook again inside the scope
// through its setter is fine: the guard puts back the hook from before the
// scope.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace vestora_test {

class ScopedHook {
public:
    ScopedHook() = default;

    template <class R, class P>
        requires(!std::is_void_v<R>)
    ScopedHook(R (*set)(P), std::type_identity_t<std::remove_cvref_t<P>> value)
    {
        R previous = set(std::move(value));
        m_restore = [set, previous = std::move(previous)]() mutable { set(std::move(previous)); };
    }

    // Refused: see the class comment.
    template <class P>
    ScopedHook(void (*set)(P), std::type_identity_t<std::remove_cvref_t<P>> value) = delete;

    template <class T>
        requires(!std::is_function_v<T> && !std::is_const_v<T>)
    ScopedHook(T& slot, std::type_identity_t<T> value)
    {
        T previous = std::exchange(slot, std::move(value));
        m_restore = [&slot, previous = std::move(previous)]() mutable { slot = std::move(previous); };
    }

    template <class Get, class Set, class V>
        requires std::is_invocable_v<Get> && std::is_invocable_v<Set, std::invoke_result_t<Get>>
    ScopedHook(Get get, Set set, V&& value)
    {
        auto previous = get();
        set(std::forward<V>(value));
        m_restore = [set, previous = std::move(previous)]() mutable { set(std::move(previous)); };
    }

    ScopedHook(ScopedHook&& other) noexcept : m_restore(std::exchange(other.m_restore, nullptr)) {}
    ScopedHook& operator=(ScopedHook&& other) noexcept
    {
        if (this != &other) {
            auto newer = std::exchange(other.m_restore, nullptr);
            if (m_restore && newer)
                m_restore = [newer = std::move(newer), older = std::move(m_restore)] {
                    newer();
                    older();
                };
            else if (newer)
                m_restore = std::move(newer);
        }
        return *this;
    }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
    ~ScopedHook() { Restore(); }

    // Puts the hook back now (once); the guard then holds nothing.
    void Restore()
    {
        if (auto restore = std::exchange(m_restore, nullptr))
            restore();
    }

private:
    std::function<void()> m_restore;
};

}  // namespace vestora_test
