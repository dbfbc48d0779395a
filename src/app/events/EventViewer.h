#pragma once

#include <cstdio>
#include <string>

// `dealer events`: prints the analytics events logged beside a preference file as a table
// (time, back end, name, parameters), oldest first, marking the events the analytics service
// would drop or cut by its limits; with `follow`, goes on printing what a running game logs.
struct EventViewerOptions {
    std::string prefs;    // the store whose events to read; empty: the game's own store
    std::string backend;  // only this back end; empty: all
    std::string name;     // only events whose name starts with this
    bool follow = false;
};

class EventViewer {
public:
    // Exit status: 0 printed (maybe nothing), 2 no event log beside the store.
    static int Run(const EventViewerOptions& options, std::FILE* out, std::FILE* err);
};
