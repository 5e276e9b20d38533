// The dial-up fallback's state machine and backends.
#include "shell/DialUp.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
// Not owned; null selects the built-in backend.
IDialUpBackend* g_backend = nullptr;
}

IDialUpBackend& DialUpBackend()
{
    static TLinuxDialUp linuxBackend;
    return g_backend ? *g_backend : linuxBackend;
}

IDialUpBackend* SetDialUpBackend(IDialUpBackend* backend)
{
    // The caller can pass the returned pointer back later to restore the earlier backend; null is
    // a valid value both ways.
    IDialUpBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

bool TLinuxDialUp::EnumPhoneBook(std::vector<TKaString>& names)
{
    names.clear();
    return false;
}

bool TScriptedDialUp::EnumPhoneBook(std::vector<TKaString>& names)
{
    names = Entries;
    return !names.empty();
}

bool TScriptedDialUp::Dial(const TKaString& entry, Notify notify)
{
    DialledEntry = entry;
    // The earlier playback ends first. This also sets FStop, so the flag must be cleared after the
    // call, not before it.
    StopNotifications();
    FStop = false;
    // The thread plays its own copies, so later changes to Events or EventDelayMs do not affect a
    // dial in progress.
    auto events = Events;
    int delay = EventDelayMs;
    FThread = new std::thread([this, events, delay, notify] {
        for (const auto& e : events) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            // Checked after the sleep: a stop takes effect within one delay, and the event being
            // waited for is dropped.
            if (FStop)
                return;
            notify(e.first, e.second);
        }
    });
    return true;
}

void TScriptedDialUp::HangUp() { ++HangUps; }

void TScriptedDialUp::StopNotifications()
{
    FStop = true;
    // A thread cannot join itself. When a notification leads here, only the flag is set, and the
    // thread object stays for a later call from another thread.
    if (FThread && FThread->get_id() != std::this_thread::get_id()) {
        FThread->join();
        delete FThread;
        FThread = nullptr;
    }
}

TScriptedDialUp::~TScriptedDialUp() { StopNotifications(); }

TDialUpSession::TDialUpSession(IDialUpBackend& backend, Host& host) : FBackend(backend), FHost(host) {}

TDialUpSession::~TDialUpSession()
{
    // Comes first because the dial callback holds a pointer to this session.
    FBackend.StopNotifications();
    FreePhoneBook();
}

bool TDialUpSession::EnumPhoneBook()
{
    FreePhoneBook();
    std::vector<TKaString> names;
    if (!FBackend.EnumPhoneBook(names) || names.empty())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The rows keep raw pointers into these arrays. Moving the unique_ptr into FTexts leaves
        // the characters where they are, so the pointers stay valid.
        auto text = std::make_unique<char[]>(names[i].Length() + 1);
        std::memcpy(text.get(), names[i].c_str(), names[i].Length() + 1);
        FTable.push_back(SelItem{static_cast<std::uint32_t>(i), text.get(), nullptr, 0});
        FTexts.push_back(std::move(text));
    }
    // Closes the table: two names give three rows, numbered 0, 1 and PHONE_BOOK_END.
    FTable.push_back(SelItem{PHONE_BOOK_END, nullptr, nullptr, 0});
    return true;
}

void TDialUpSession::FreePhoneBook()
{
    // Rows go before the texts they point into.
    FTable.clear();
    FTexts.clear();
}

bool TDialUpSession::Dial()
{
    if (!FBackend.ReadDialParams(Entry))
        return false;
    // The flags are reset before the backend starts, since its events may arrive on another thread
    // before Dial returns.
    Connected = false;
    HungUp = false;
    Dialled = true;
    return FBackend.Dial(Entry, [this](unsigned state, unsigned error) { OnDialEvent(state, error); });
}

void TDialUpSession::OnDialEvent(unsigned state, unsigned error)
{
    std::lock_guard<std::mutex> lock(FMutex);
    // Events that arrive after a hang-up are dropped, so they cannot replace the last message.
    if (HungUp || FHost.CheckTerminated())
        return;
    DialMessage m;
    m.caption = TKaString("Připojení k internetu - ") + Entry;
    m.button = "Přerušit";
    m.mode = 2;
    if (error != 0) {
        // Marks the line as already hung up, so a later HangUp does not call the backend a second
        // time.
        HungUp = true;
        FBackend.HangUp();
        m.text = TKaString("Připojení se nezdařilo (kód chyby: ") + TKaString(std::to_string(error).c_str()) + ").";
        m.button = "OK";
        m.mode = 0;
        FHost.ShowDialMessage(m);
        FHost.WakeCheck();
        return;
    }
    switch (state) {
    case DIAL_OPEN_PORT:
        m.text = "Otevírání portu...";
        break;
    case DIAL_CONNECT_DEVICE:
        m.text = "Připojování zařízení...";
        break;
    case DIAL_AUTHENTICATE:
        m.text = "Ověřování uživatelského jména a hesla...";
        break;
    case DIAL_AUTHENTICATED:
        m.text = "Přihlašování do sítě...";
        break;
    case DIAL_CONNECTED:
        Connected = true;
        // Success shows no message; the host is woken and can see Connected set.
        FHost.WakeCheck();
        return;
    default:
        return;
    }
    FHost.ShowDialMessage(m);
}

void TDialUpSession::HangUp()
{
    std::lock_guard<std::mutex> lock(FMutex);
    // The exchange returns the old value, so of several calls only the first after a dial reaches
    // the backend.
    const bool already = HungUp.exchange(true);
    if (Dialled && !already)
        FBackend.HangUp();
    Dialled = false;
}
