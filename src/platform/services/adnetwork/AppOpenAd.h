#pragma once

#include "platform/services/adnetwork/FullScreenAd.h"

namespace eng::adnet {

// An app-open ad: handed over by the network's load once it has loaded.
class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace eng::adnet
