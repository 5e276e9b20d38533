// The component tree: ownership, names, notification and the loading pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Forms.h"

namespace {

// Tests on the ComponentTest fixture share this pointer: SetUp aims it at the fixture's log, and
// TearDown clears it before that log is destroyed. Loaded and the destructor of TLogged append to
// it when it is set, so one list shows how loading and destruction interleave.
std::vector<std::string>* g_log = nullptr;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, const char* name) : TComponent(owner) { SetName(name); }
  // A derived destructor body runs before the base destructor, so an owner logs itself ahead of
  // the components its base part then frees.
  ~TLogged() override {
    if (g_log) g_log->push_back("~" + Name().str());
  }
  TComponent* Ref = nullptr;
  // Starts true, so a Loaded that never ran cannot pass for one that saw the loading state
  // cleared.
  bool LoadingSeenInLoaded = true;

 protected:
  void Loaded() override {
    TComponent::Loaded();
    // Read after the base call, because it records the state that call leaves behind.
    LoadingSeenInLoaded = IsLoading();
    if (g_log) g_log->push_back("Loaded " + Name().str());
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Only the pointer is compared; clearing it keeps Ref from dangling once the component is
    // gone.
    if (op == opRemove && c == Ref) Ref = nullptr;
  }
};

// A root with a loading pass of its own, as forms and frames are.
class TRoot : public TLogged {
 public:
  // BeginLoading comes before the members are created, so they are born into a pass already under
  // way. A root named R gets members RA and RB.
  TRoot(TComponent* owner, const char* name) : TLogged(owner, name) {
    BeginLoading();
    new TLogged(this, (Name() + "A").c_str());
    new TLogged(this, (Name() + "B").c_str());
  }
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(ComponentTest, OwnerKeepsComponentsInCreationOrderAndFreesThem) {
  auto* owner = new TLogged(nullptr, "Owner");
  auto* a = new TLogged(owner, "A");
  auto* b = new TLogged(owner, "B");
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), a);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(owner->FindComponent("b"), b);  // case-insensitive
  EXPECT_EQ(owner->FindComponent("C"), nullptr);
  EXPECT_THROW(owner->Components(2), EListError);
  // Freeing a component directly must also take it off its owner's list, or deleting the owner
  // would free it again; the log expects "~A" just once.
  delete a;
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;
  EXPECT_EQ(log, (std::vector<std::string>{"~A", "~Owner", "~B"}));
}

TEST_F(ComponentTest, FindComponentTakesTheNameInAnyLetterCase) {
  TLogged owner(nullptr, "Owner");
  auto* edit1 = new TLogged(&owner, "Edit1");
  auto* edit10 = new TLogged(&owner, "Edit10");
  auto* part = new TLogged(&owner, "ČástŘádku");
  const struct {
    const char* name;
    TComponent* found;
  } cases[] = {
      {"edit1", edit1},       {"EDIT10", edit10},         {"Edit", nullptr},
      {"Edit100", nullptr},   {"částřádku", part},         {"ČÁSTŘÁDKU", part},
      {"CastRadku", nullptr}, {"ČástŘádkuX", nullptr},     {"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(owner.FindComponent(c.name), c.found) << c.name;
  // Only another letter case of a sibling's name is refused.
  EXPECT_THROW(edit10->SetName("čÁSTřÁDKU"), EComponentError);
  edit10->SetName("Edit2");
  EXPECT_EQ(edit10->Name(), "Edit2");
}

TEST_F(ComponentTest, DuplicateNameAmongSiblingsIsRefused) {
  TLogged owner(nullptr, "Owner");
  new TLogged(&owner, "Edit1");
  auto* second = new TLogged(&owner, "Edit2");
  // The refusal must leave the old name in place, which the next line checks.
  EXPECT_THROW(second->SetName("EDIT1"), EComponentError);
  EXPECT_EQ(second->Name(), "Edit2");
  second->SetName("");
  EXPECT_TRUE(second->Name().IsEmpty());
}

TEST_F(ComponentTest, RemovalIsNotifiedToSiblingsAndFreeNotificationPartners) {
  TLogged owner(nullptr, "Owner");
  auto* target = new TLogged(&owner, "Target");
  auto* sibling = new TLogged(&owner, "Sibling");
  sibling->Ref = target;
  TLogged stranger(nullptr, "Stranger");
  stranger.Ref = target;
  // The sibling hears of the removal through the common owner, while stranger has no owner and has
  // to be registered with the target.
  target->FreeNotification(&stranger);
  delete target;
  EXPECT_EQ(sibling->Ref, nullptr);
  EXPECT_EQ(stranger.Ref, nullptr);
}

TEST_F(ComponentTest, LoadingPassRunsRootFirstThenMembersInCreationOrder) {
  auto* root = new TRoot(nullptr, "R");
  EXPECT_TRUE(root->IsLoading());
  auto* a = static_cast<TLogged*>(root->Components(0));
  EXPECT_TRUE(a->IsLoading());
  // A nested root created while its owner loads joins the owner's pass.
  auto* inner = new TRoot(root, "I");
  EXPECT_TRUE(log.empty());
  inner->AfterConstruction();  // not a root of its own: nothing yet
  EXPECT_TRUE(log.empty());
  // Plain new does not finish the pass, so AfterConstruction is called by hand. The nested root
  // and its members, created last, are loaded last.
  root->AfterConstruction();
  EXPECT_EQ(log, (std::vector<std::string>{"Loaded R", "Loaded RA", "Loaded RB", "Loaded I", "Loaded IA",
                                           "Loaded IB"}));
  EXPECT_FALSE(root->IsLoading());
  EXPECT_FALSE(inner->IsLoading());
  EXPECT_FALSE(a->LoadingSeenInLoaded);
  // A second pass does nothing.
  log.clear();
  root->FinishLoading();
  EXPECT_TRUE(log.empty());
  delete root;
}

TEST_F(ComponentTest, CreateComponentRunsTheLoadingPassAfterTheConstructor) {
  auto* root = CreateComponent<TRoot>(nullptr, "C");
  EXPECT_EQ(log.front(), "Loaded C");
  // The three entries are the root C and its members CA and CB.
  EXPECT_EQ(log.size(), 3u);
  delete root;
}

TEST_F(ComponentTest, ComponentFreedDuringLoadingIsSkipped) {
  // Deletes another component from inside the pass, after logging its own entry, so "~Victim"
  // follows "Loaded Killer".
  class TKiller : public TLogged {
   public:
    using TLogged::TLogged;
    TComponent* Victim = nullptr;

   protected:
    void Loaded() override {
      TLogged::Loaded();
      delete Victim;
    }
  };
  auto* root = new TLogged(nullptr, "Root");
  root->BeginLoading();
  // Killer must be created before Victim: loading follows creation order, so Victim is still
  // waiting when it is freed.
  auto* killer = new TKiller(root, "Killer");
  killer->Victim = new TLogged(root, "Victim");
  root->FinishLoading();
  EXPECT_EQ(log, (std::vector<std::string>{"Loaded Root", "Loaded Killer", "~Victim"}));
  delete root;
}

TEST_F(ComponentTest, CollectionOwnsItsItems) {
  struct TItem : TCollectionItem {
    explicit TItem(TCollection* c) : TCollectionItem(c) {}
    int Value = 0;
  };
  TOwnedCollection<TItem> items;
  int updates = 0;
  items.OnUpdate = [&](TCollection*, TCollectionItem*) { ++updates; };
  items.Add()->Value = 1;
  items.Add()->Value = 2;
  items.Add()->Value = 3;
  EXPECT_EQ(items.Count(), 3);
  // Moving the last item to the front turns the values 1, 2, 3 into 3, 1, 2; Delete(1) then
  // removes value 1 and leaves 3, 2.
  items.Items(2)->SetIndex(0);
  EXPECT_EQ(items.Items(0)->Value, 3);
  EXPECT_EQ(items.Items(1)->Index(), 1);
  items.Delete(1);
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Items(1)->Value, 2);
  // Asks for at least one notification without fixing how many each change sends.
  EXPECT_GT(updates, 0);
  EXPECT_THROW(items.Items(5), EListError);
}

TEST(SetOfTest, AddsRemovesAndCompares) {
  TComponentState s;
  s << csLoading << csDestroying;
  EXPECT_TRUE(s.Contains(csLoading));
  // Removing one member must leave the other, so the set then equals one built from csDestroying
  // alone.
  s >> csLoading;
  EXPECT_FALSE(s.Contains(csLoading));
  EXPECT_EQ(s, TComponentState({csDestroying}));
  EXPECT_TRUE(TComponentState().Empty());
}

}  // namespace
