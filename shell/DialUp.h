// The dial-up fallback of the update check: when the update server cannot
// be reached, the user may dial one of the system's dial-up connections.
//
// The system's dialler is reached through IDialUpBackend.  Linux has no
// phone book of dial-up entries (connections are the network manager's), so
// its backend lists none and the check ends with "Připojení k serveru se
// nezdařilo (1)!".  TScriptedDialUp drives the state machine in tests.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

// Dial states as the notifications report them.
enum : unsigned {
    DIAL_OPEN_PORT = 0,
    DIAL_CONNECT_DEVICE = 2,
    DIAL_AUTHENTICATE = 5,
    DIAL_AUTHENTICATED = 14,
    DIAL_CONNECTED = 0x2000,
};

// The end entry of the phone-book table.
constexpr std::uint32_t PHONE_BOOK_END = 0xFFFF0002u;

class IDialUpBackend {
public:
    using Notify = std::function<void(unsigned state, unsigned error)>;
    virtual ~IDialUpBackend() = default;
    // The names of the default phone book's entries; false when it has none
    // or cannot be read.
    virtual bool EnumPhoneBook(std::vector<TKaString>& names) = 0;
    // Whether a dial-up connection is active now.
    virtual bool HasActiveConnection() = 0;
    // Whether the entry's dial parameters can be read and hold a password.
    virtual bool ReadDialParams(const TKaString& entry) = 0;
    // Starts dialling; notify is called (from any thread) for every event.
    virtual bool Dial(const TKaString& entry, Notify notify) = 0;
    // Hangs the dialled connection up and returns when it is gone.
    virtual void HangUp() = 0;
    // No notification of an earlier Dial arrives after this returns (the
    // connection itself stays as it is).
    virtual void StopNotifications() {}
};

// The Linux backend: no phone book.
class TLinuxDialUp : public IDialUpBackend {
public:
    bool EnumPhoneBook(std::vector<TKaString>& names) override;
    bool HasActiveConnection() override { return false; }
    bool ReadDialParams(const TKaString&) override { return false; }
    bool Dial(const TKaString&, Notify) override { return false; }
    void HangUp() override {}
};

// A backend whose entries and dial events are set by the caller.
class TScriptedDialUp : public IDialUpBackend {
public:
    std::vector<TKaString> Entries;
    bool ActiveConnection = false;
    bool HasPassword = true;
    // The events sent, in turn, on a thread of their own when dialling starts.
    std::vector<std::pair<unsigned, unsigned>> Events;
    // Delay before each event, in milliseconds.
    int EventDelayMs = 1;

    bool EnumPhoneBook(std::vector<TKaString>& names) override;
    bool HasActiveConnection() override { return ActiveConnection; }
    bool ReadDialParams(const TKaString&) override { return HasPassword; }
    bool Dial(const TKaString& entry, Notify notify) override;
    void HangUp() override;
    void StopNotifications() override;
    ~TScriptedDialUp() override;

    std::atomic<int> HangUps{0};
    TKaString DialledEntry;

private:
    std::thread* FThread = nullptr;
    std::atomic<bool> FStop{false};
};

// The message the dial-up steps ask the check to show.
struct DialMessage {
    TKaString caption;
    TKaString text;
    TKaString button;
    unsigned char mode = 0;
};

// The dial-up state of one update check.
class TDialUpSession {
public:
    struct Host {
        virtual ~Host() = default;
        virtual void ShowDialMessage(const DialMessage& m) = 0;
        virtual void WakeCheck() = 0;
        virtual bool CheckTerminated() = 0;
    };
    TDialUpSession(IDialUpBackend& backend, Host& host);
    ~TDialUpSession();

    // The phone-book table (one SelItem per entry, key = index, ended by
    // PHONE_BOOK_END); false when there are no entries.
    bool EnumPhoneBook();
    SelItem* PhoneBook() { return FTable.empty() ? nullptr : FTable.data(); }
    void FreePhoneBook();
    bool HasRasConnection() { return FBackend.HasActiveConnection(); }
    // Starts the dial of Entry; false when its parameters are unreadable.
    bool Dial();
    void OnDialEvent(unsigned state, unsigned error);
    void HangUp();

    TKaString Entry;
    bool HangUpWhenDone = true;
    std::atomic<bool> Connected{false};
    std::atomic<bool> HungUp{false};
    std::atomic<bool> Dialled{false};

private:
    IDialUpBackend& FBackend;
    Host& FHost;
    std::vector<SelItem> FTable;
    std::vector<std::unique_ptr<char[]>> FTexts;
    std::mutex FMutex;
};

// The backend the update check dials through (the Linux one unless another
// is installed); Set answers the previous one.
IDialUpBackend& DialUpBackend();
IDialUpBackend* SetDialUpBackend(IDialUpBackend* backend);
