#pragma once

#include <string>

// The three core records of the player's state in the preference store. Every change is
// written at once; values are read fresh at each use.
class SaveSystem {
public:
    static inline const std::string PlayerCashKey = "MyWallet";
    static inline const std::string CarPurchaseStatusPrefix = "CarPurchased_";
    static inline const std::string CarSoldStatusPrefix = "CarSold_";
    static constexpr int kDefaultCash = 3000;

    static int GetPlayerCash();
    static void SetPlayerCash(int amount);  // the new total, not a difference

    // Only the stored value 1 counts as bought / sold.
    static bool GetCarPurchaseStatus(const std::string& carName);
    static void SetCarPurchaseStatus(const std::string& carName, bool purchased);
    static bool GetCarSoldStatus(const std::string& carName);
    static void SetCarSoldStatus(const std::string& carName, bool sold);

    // The menu's welcome tip is done with once closed or once a first car is sold.
    static inline const std::string WelcomeTipDoneKey = "WelcomeTipDone";
    static bool WelcomeTipDone();
    static void SetWelcomeTipDone();
};
