#pragma once
// The local network's consent form: a window of the app's look over everything, asking whether ads
// may be chosen by the player's interests. Asked the first time, it waits for an answer and leaves
// the back key alone, like the data-protection notice; reopened from the settings, the back key
// closes it and keeps the earlier answer, like the hub's other windows.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace sdk::local {

class ConsentFormWindow : public engine::Behaviour<ConsentFormWindow> {
public:
    // `answered` gets true (personalised ads), false (non-personalised only), or nothing when the
    // window was closed without an answer. It is called once, on the main thread.
    using Answer = std::function<void(std::optional<bool> personalised)>;
    static ConsentFormWindow* Open(bool reopenedByUser, Answer answered);

    void Accept() { finish(true); }
    void Decline() { finish(false); }
    // Closes without an answer; only a reopened form can be left so.
    void Cancel();
    bool reopenedByUser() const { return byUser_; }
    // Closes without telling anyone (the owner is gone).
    void Abandon();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void finish(std::optional<bool> personalised);

    bool byUser_ = false;
    bool counted_ = false;
    bool done_ = false;
    Answer answered_;
};

}  // namespace sdk::local
