// Keys given through the X server one after another from the toolkit's
// timers, so that they go on while a box, a menu or a dialog runs a loop of
// its own (a test waiting for a box from inside the call that shows it
// would wait for ever). Steps: a key combination for XSession::Key; "box?"
// waits (at most 5 s) until a modal box is shown; "boxes!" answers with
// Escape every modal box still shown (at most five), then goes on.
//
//   auto keys = vestora_test::XKeyScript::Start(x, {"Tab", "box?", "alt+v", "Escape", "boxes!"});
//   x->WaitFor([&] { return keys->Done(); }, pump, 30000);
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "support/XSession.h"

namespace vestora_test {

class XKeyScript : public std::enable_shared_from_this<XKeyScript> {
public:
    static std::shared_ptr<XKeyScript> Start(XSession* x, std::vector<std::string> steps, int gapMs = 300)
    {
        std::shared_ptr<XKeyScript> s(new XKeyScript(x, std::move(steps), gapMs));
        s->Next();
        return s;
    }
    bool Done() const { return done_; }
    // Steps that failed: a key that is no key, a box that never came.
    const std::vector<std::string>& Failed() const { return failed_; }
    static bool BoxShown() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

private:
    XKeyScript(XSession* x, std::vector<std::string> steps, int gapMs) : x_(x), steps_(std::move(steps)), gap_(gapMs) {}
    void Next()
    {
        std::weak_ptr<XKeyScript> self = weak_from_this();
        QTimer::singleShot(gap_, qApp, [self] {
            if (auto s = self.lock()) s->Step();
        });
    }
    void Step()
    {
        if (at_ >= steps_.size()) {
            done_ = true;
            return;
        }
        const std::string& step = steps_[at_];
        if (step == "box?") {
            if (!BoxShown() && ++tries_ < 5000 / gap_) return Next();
            if (!BoxShown()) failed_.push_back(step);
        } else if (step == "boxes!") {
            if (BoxShown() && ++tries_ <= 5) {
                x_->Key("Escape");
                x_->Flush();
                return Next();
            }
        } else if (!x_->Key(step)) {
            failed_.push_back(step);
        } else {
            x_->Flush();
        }
        tries_ = 0;
        ++at_;
        Next();
    }

    XSession* x_;
    std::vector<std::string> steps_;
    int gap_;
    std::size_t at_ = 0;
    int tries_ = 0;
    bool done_ = false;
    std::vector<std::string> failed_;
};

}  // namespace vestora_test
