#pragma once

#include <string>

// What the command line says about the framework's services, for every way of running.
struct FrameworkOptions {
    // --device: a device file (JSON) whose values replace the device's own.
    std::string deviceFile;
    // --remote-config: where the remote configuration comes from, a file or an http(s)
    // address; empty: the studio's document under data/ (desktop), the scripted server
    // (headless runs and screenshots).
    std::string remoteConfig;
    // Where the analytics event log goes (beside the preference file); empty: no file.
    std::string eventFolder;
    // --analytics-upload: the studio's collector; empty: no upload.
    std::string analyticsUpload;
    // --analytics-upload-to-warehouse: a developer's shortcut, the address is ClickHouse's.
    bool analyticsUploadToWarehouse = false;
    // --analytics-upload-timeout: seconds an upload waits for its answer.
    double analyticsUploadTimeout = 10;
    // Keep each run's events in memory too, for scenario checks.
    bool keepEvents = false;

    // Empty when the options can be used, else what is wrong with them (a device file that
    // cannot be read or does not hold device values, an address of another kind than http(s)).
    std::string Check() const;
};
