#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

// Shows the player's cash on a label, refreshed every frame so that it follows every change.
class MyWallet : public eng::Component {
public:
    eng::Ref<eng::Label> Wallet;

    void OnEnable() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<MyWallet>& t);

private:
    void Refresh();
};
