#pragma once

namespace eng {

// What the operating system reports about the network, before anything is tried on it.
enum class Reachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// Network reachability as the operating system reports it. Read on the main thread, as often
// as needed; it never waits on the network.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
    bool IsReachable() const { return Current() != Reachability::NotReachable; }
};

// The desktop: reachable over the local network while an interface other than loopback is
// up and running with an address.
class InterfaceReachability : public NetworkReachability {
public:
    Reachability Current() const override;
    // Whether an interface with these flags (IFF_*) and address family counts as up.
    static bool CountsAsUp(unsigned int flags, int family);
};

// Headless runs: set by the scenario, online by default.
class SimulatedReachability : public NetworkReachability {
public:
    Reachability Current() const override {
        return online_ ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
    }
    void SetOnline(bool online) { online_ = online; }
    bool online() const { return online_; }

private:
    bool online_ = true;
};

}  // namespace eng
