// Threads with Synchronize, MDI child windows and the menu bar.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "platform/vcl/Threads.h"
#include "support/MainFormHook.h"

// Thread creation as the test wants it: while `g_createWaitsFor` is set, the
// creating thread goes on only once it is (or two seconds passed), as when
// the creator is held up and the new thread runs to its end first.
std::atomic<std::atomic<bool>*> g_createWaitsFor{nullptr};

// Defined in the test program under the library's own name and signature, so that thread creation
// comes through here. The real thread is made first and only then is the creator held up, which
// lets the new one run meanwhile. With no flag set the call is just passed on.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT looks for the definition after this one; calling pthread_create by name would end
    // up here again. The static keeps the result, so the lookup is done once.
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const int made = real(thread, attr, start, arg);
    if (std::atomic<bool>* done = g_createWaitsFor.load()) {
        // The limit turns a flag that never comes into a failed check instead of a test that
        // hangs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done->load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return made;
}

namespace {

class TCountingThread : public TThread {
public:
    // Made suspended, so Execute cannot start before the members below are initialised; the test
    // calls Start itself.
    TCountingThread() : TThread(true) {}
    std::atomic<int> steps{0};
    std::thread::id syncThread;
    bool syncOnMain = false;

protected:
    void Execute() override
    {
        // Nobody calls Terminate in this test, so the bound on steps is what ends the loop.
        while (!Terminated() && steps < 1000000)
            ++steps;
        // Synchronize returns only after the main thread has run the function. The plain fields
        // written there are read by the test after WaitFor, so they need no lock.
        Synchronize([this] {
            syncThread = std::this_thread::get_id();
            syncOnMain = TThread::IsMainThread();
        });
        // This is the value WaitFor hands to the waiting thread.
        ReturnValue = 7;
    }
};

}  // namespace

TEST(ThreadTest, SynchronizeRunsOnTheMainThreadWhileItWaits)
{
    TCountingThread t;
    int terminated = 0;
    // A call on the main thread adds 1 and one from elsewhere 100, so a sum of exactly 1 proves
    // both a single call and the right thread.
    t.OnTerminate = [&](TThread*) { terminated += TThread::IsMainThread() ? 1 : 100; };
    t.SetPriority(tpLower);
    t.Start();
    // The main thread waits; the thread's Synchronize is served meanwhile.
    EXPECT_EQ(t.WaitFor(), 7);
    EXPECT_TRUE(t.Finished());
    EXPECT_TRUE(t.syncOnMain);
    EXPECT_EQ(t.syncThread, std::this_thread::get_id());
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(t.Priority(), tpLower);
}

TEST(ThreadTest, TerminateStopsTheLoopAndExceptionsStayInTheThread)
{
    class TLoop : public TThread {
    public:
        TLoop() : TThread(true) {}
        std::atomic<bool> running{false};

    protected:
        void Execute() override
        {
            // The test waits for this before it calls Terminate; otherwise the request could
            // arrive before the loop was entered, and nothing would show that a running loop
            // stops.
            running = true;
            while (!Terminated())
                std::this_thread::yield();
            // An exception leaving a bare std::thread function would end the whole program.
            // Getting as far as Finished() shows that it was caught on the way out of Execute.
            throw std::runtime_error("konec");
        }
    } t;
    t.Start();
    while (!t.running)
        std::this_thread::yield();
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
}

TEST(ThreadTest, SynchronizePassesExceptionsBackAndQueueRunsLater)
{
    // Declared before the thread object that refers to it, so it is destroyed after it.
    std::atomic<bool> caught{false};
    class TThrower : public TThread {
    public:
        explicit TThrower(std::atomic<bool>& c) : TThread(true), caught(c) {}
        std::atomic<bool>& caught;

    protected:
        void Execute() override
        {
            try {
                // The function throws on the main thread, inside WaitFor; the exception is carried
                // over and comes out of this call in the worker, where it can be caught.
                Synchronize([] { throw std::runtime_error("chyba"); });
            } catch (const std::runtime_error&) {
                caught = true;
            }
        }
    } t(caught);
    t.Start();
    t.WaitFor();
    EXPECT_TRUE(caught);
    int ran = 0;
    // Queue does not wait for the main thread. With Synchronize here the join below would never
    // return, since the main thread would be blocked in it and could not serve the call.
    std::thread other([&] { TThread::Queue([&] { ++ran; }); });
    other.join();
    EXPECT_EQ(ran, 0);
    // Queued functions run when the main thread asks for them, so the counter goes from 0 to 1
    // only here.
    CheckSynchronize();
    EXPECT_EQ(ran, 1);
}

TEST(MdiTest, ChildWindowsLiveInTheClientAndActivate)
{
    TForm* parent = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    vestora_test::ScopedHook mainForm = vestora_test::ScopedMainForm(parent);
    parent->SetBounds(0, 0, 600, 400);
    parent->SetFormStyle(fsMDIForm);
    auto* client = new TMDIClient(parent);
    client->SetParent(parent);
    VclTest::ShowAndActivate(parent);
    int activations = 0;
    TForm* a = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    a->SetFormStyle(fsMDIChild);
    a->OnActivate = [&](TObject*) { ++activations; };
    a->SetCaption("A");
    a->Show();
    TForm* b = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    b->SetFormStyle(fsMDIChild);
    b->SetCaption("B");
    b->Show();
    VclTest::ProcessMessages();
    EXPECT_EQ(client->ChildCount(), 2);
    EXPECT_EQ(parent->MDIChildCount(), 2);
    // The second child made is at index 1 although it is the active one: the index is not a
    // stacking order with the front window first.
    EXPECT_EQ(parent->MDIChildren(1), b);
    EXPECT_EQ(parent->ActiveMDIChild(), b);
    EXPECT_EQ(client->Children(0), a);
    EXPECT_EQ(client->ActiveChild(), b);
    EXPECT_EQ(Screen->ActiveForm(), b);
    client->ActivateChild(a);
    EXPECT_EQ(client->ActiveChild(), a);
    // Only a lower bound, as showing the window may already have activated it before ActivateChild
    // did.
    EXPECT_GE(activations, 1);
    client->Tile();
    client->Cascade();
    // The window list.
    TMenuItem window(nullptr);
    UpdateWindowMenu(parent, &window);
    // The children's entries start at index 1, numbered from 1 in front of the caption. The first
    // is checked because a was activated last.
    ASSERT_EQ(window.Count(), 3);
    EXPECT_TRUE(window.Items(1)->Checked);
    EXPECT_EQ(window.Items(2)->Caption, "2 B");
    window.Items(2)->Click();
    EXPECT_EQ(client->ActiveChild(), b);
    // Updating again must replace the old entries; if it appended them, the count would grow past
    // 3.
    UpdateWindowMenu(parent, &window);
    EXPECT_EQ(window.Count(), 3);
    delete b;
    VclTest::ProcessMessages();
    EXPECT_EQ(client->ChildCount(), 1);
    // Both children were made without an owner, so deleting the parent is not relied on to free
    // them. The main form hook is restored only after the parent is gone.
    delete a;
    delete parent;
    mainForm.Restore();
    VclTest::ProcessMessages();
}

TEST(MenuBarTest, ATopLevelMenuRunsItsClickWhenItOpens)
{
    TForm* form = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    TMainMenu menu(nullptr);
    auto* file = new TMenuItem(&menu);
    file->Caption = "&Soubor";
    int opened = 0;
    file->OnClick = [&](TObject*) { ++opened; };
    menu.Items()->Add(file);
    auto* end = new TMenuItem(&menu);
    end->Caption = "&Konec";
    file->Add(end);
    auto* bar = new TMenuBar(form);
    bar->SetParent(form);
    bar->SetMenu(&menu);
    VclTest::ShowAndActivate(form);
    // Opening the menu has to run its OnClick once, which is where a program can bring the items
    // up to date.
    bar->OpenMenu(file);
    EXPECT_EQ(opened, 1);
    EXPECT_GT(bar->Height(), 10);
    // The bar lets go of the menu first: the bar is owned by the form, while the menu is a local
    // that lives until the end of the test.
    bar->SetMenu(nullptr);
    delete form;
}

namespace {

// A thread that frees itself, whose memory is kept filled with a mark once
// freed: a write into it after its end shows in the mark.
class TSelfFreeing : public TThread {
public:
    // Set before Start, so it is in place however quickly Execute ends.
    TSelfFreeing() : TThread(true) { FreeOnTerminate = true; }
    ~TSelfFreeing() override { ended = true; }
    // Taken from the global heap, given back there by the test itself.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    // The destructor is virtual, so size is that of the whole object. The memory is filled but not
    // given back, which lets the test read it later.
    static void operator delete(void* p, std::size_t size)
    {
        std::memset(p, 0xA5, size);
        freed = p;
        freedSize = size;
        // Stored last: whoever sees it true also sees the finished fill and the address and size
        // beside it.
        released.store(true);
    }
    // Static, because the test reads these after the object itself is gone.
    static inline std::atomic<bool> ended{false};
    static inline std::atomic<bool> released{false};
    static inline void* freed = nullptr;
    static inline std::size_t freedSize = 0;

protected:
    void Execute() override { ReturnValue = 3; }
};

}  // namespace

TEST(ThreadTest, AThreadThatFreesItselfIsNotTouchedByItsCreatorOnceItRuns)
{
    // The new thread runs to its end, freeing its object, before Start
    // returns to its creator.
    g_createWaitsFor = &TSelfFreeing::released;
    auto* t = new TSelfFreeing;
    // The object is already freed when this returns, so t must not be used from here on; the test
    // reads the static members instead.
    t->Start();
    g_createWaitsFor = nullptr;
    // The test has to stop here if the object was not freed, as the address and size read below
    // would not be set yet.
    ASSERT_TRUE(TSelfFreeing::released.load()) << "the thread ended before its creator went on";
    EXPECT_TRUE(TSelfFreeing::ended.load());
    const auto* bytes = static_cast<const unsigned char*>(TSelfFreeing::freed);
    std::size_t touched = 0;
    for (std::size_t i = 0; i < TSelfFreeing::freedSize; ++i)
        touched += bytes[i] != 0xA5;
    EXPECT_EQ(touched, 0u) << "Start wrote into the thread's object after it was freed";
    ::operator delete(TSelfFreeing::freed);
}
