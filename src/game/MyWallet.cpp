/*
 * Writes the saved cash to the label when enabled and again on each update, so code that changes
 * the cash has no need to notify the wallet.
 */
#include "game/MyWallet.h"

#include <string>

#include "game/SaveSystem.h"
#include "platform/scene/TypeRegistry.h"

void MyWallet::OnEnable() {
    Refresh();
}

void MyWallet::Update() {
    Refresh();
}

void MyWallet::Refresh() {
    if (eng::Label* label = Wallet.get())
        label->SetText(std::to_string(SaveSystem::GetPlayerCash()));
}

void MyWallet::Reflect(eng::TypeBuilder<MyWallet>& t) {
    t.Field("Wallet", &MyWallet::Wallet);
}
