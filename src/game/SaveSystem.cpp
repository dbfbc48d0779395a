/*
 * Each call goes straight to the preference store, with the yes/no records kept as the integers 0
 * and 1. A car's records are found by prefix plus name, so "CarSold_" and a renamed car give a
 * new, unset key.
 */
#include "game/SaveSystem.h"

#include "platform/prefs/PlayerPrefs.h"

using eng::PlayerPrefs;

int SaveSystem::GetPlayerCash() {
    return PlayerPrefs::GetInt(PlayerCashKey, kDefaultCash);
}

void SaveSystem::SetPlayerCash(int amount) {
    PlayerPrefs::SetInt(PlayerCashKey, amount);
}

bool SaveSystem::GetCarPurchaseStatus(const std::string& carName) {
    return PlayerPrefs::GetInt(CarPurchaseStatusPrefix + carName, 0) == 1;
}

void SaveSystem::SetCarPurchaseStatus(const std::string& carName, bool purchased) {
    PlayerPrefs::SetInt(CarPurchaseStatusPrefix + carName, purchased ? 1 : 0);
}

bool SaveSystem::GetCarSoldStatus(const std::string& carName) {
    return PlayerPrefs::GetInt(CarSoldStatusPrefix + carName, 0) == 1;
}

bool SaveSystem::WelcomeTipDone() {
    return PlayerPrefs::GetInt(WelcomeTipDoneKey, 0) == 1;
}

void SaveSystem::SetWelcomeTipDone() {
    PlayerPrefs::SetInt(WelcomeTipDoneKey, 1);
}

// Leaves the purchase record untouched; a caller that wants both changed must set both.
void SaveSystem::SetCarSoldStatus(const std::string& carName, bool sold) {
    PlayerPrefs::SetInt(CarSoldStatusPrefix + carName, sold ? 1 : 0);
}
