// TFKatastrEval: the window of a cadastre verification. It shows which item
// is under way, lets the valuer pick the right record when the cadastre
// answers with several, and lists the problems of a whole-deed check. Made
// once at start-up, shown and hidden; every wait keeps the caller in a loop
// that handles the application's messages while the window alone takes input.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "bank/services/KatastrVerify.h"
#include "platform/vcl/Forms.h"

class TPanel;
class TLabel;
class TListView;
class TKaButton;
class TXSDEvalMemo;
class TFKatastrEval;

// Called in every round of a wait (tests script the choices through it).
class IKatastrEvalChooser {
public:
    virtual ~IKatastrEvalChooser() = default;
    virtual void Waiting(TFKatastrEval& window) = 0;
};

class TFKatastrEval : public TForm, public IKatastrEval {
public:
    explicit TFKatastrEval(TComponent* AOwner);
    ~TFKatastrEval() override;

    TPanel* KaPanel1 = nullptr;
    TLabel* KaLabel1 = nullptr;
    TLabel* KaLabel2 = nullptr;
    TLabel* KaLabel3 = nullptr;
    TLabel* KaLabel4 = nullptr;
    TPanel* KaPanel2 = nullptr;
    TListView* KaListView1 = nullptr;
    TPanel* KaPanel3 = nullptr;
    TKaButton* BitBtn1 = nullptr;
    TKaButton* BitBtn2 = nullptr;
    TPanel* KaPanel4 = nullptr;
    TXSDEvalMemo* Memo1 = nullptr;
    TKaButton* BitBtn3 = nullptr;
    // "Přerušit" under the progress line while a search waits.
    TKaButton* BPrerusit = nullptr;

    void StartVerification(int count) override;
    void SetItemNumber(int item) override;
    int ChooseSubject(const std::vector<ISKNSubjektDef>& records, const TKaString& firstColumn, int kind) override;
    int ChooseParcel(const std::vector<ISKNParcelaDef>& records) override;
    void ShowProblems(const std::vector<TKaString>& problems) override;
    void EndVerification() override;
    bool WaitForSearch(const std::function<void(const std::atomic<bool>& cancel)>& work, bool& cancelled,
                       bool& byProgramEnd) override;

    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    // OK follows the list's selection.
    void KaListView1SelectItem();

    // Whether a wait is running (a second verification must not start).
    bool Waiting() const { return FWaiting || FSearching; }
    // Whether a search waits in the window.
    bool Searching() const { return FSearching; }
    // Stops the search that waits, as "Přerušit" does.
    void BPrerusitClick(TObject* Sender);
    // Called on the main thread once a search's wait has begun (tests press
    // "Přerušit" or Escape through it).
    static std::function<void(TFKatastrEval&)>& OnSearchWaiting();
    int ItemCount() const { return FCount; }
    // The record index each row of the choice list stands for.
    const std::vector<int>& RowRecords() const { return FRowRecords; }

    static IKatastrEvalChooser*& Chooser();

private:
    void Layout();
    void OpenChoice(const char* what, const char* todo);
    int Wait();
    int SelectedRecord(int result) const;

    // The window that was active when the verification began: it is
    // active again when the verification ends.
    TCustomForm* FOpener = nullptr;
    std::weak_ptr<int> FOpenerAlive;
    int FCount = 1;
    int FResult = 0;
    bool FWaiting = false;
    bool FSearching = false;
    // The cancel flag of the search that waits.
    std::shared_ptr<std::atomic<bool>> FSearchCancel;
    std::vector<int> FRowRecords;
};

extern TFKatastrEval* FKatastrEval;

// The cadastre's module and window, the first of the forms made after the
// main window.
void CreateKatastrForms(TComponent* owner);
