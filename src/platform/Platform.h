// Everything the rules reach outside themselves, in one place: the one door to the host.
// A host (or a test) owns the services and hands this bundle to the controllers it creates.
#pragma once

#include "platform/Camera.h"
#include "platform/DisplayTree.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"

namespace conquest {

struct Platform {
    DisplayTree& tree;
    Input& input;
    Camera& mainCamera;
    Camera& fakeCamera;  // follows the main camera at a fixed size
    PreferenceStore& prefs;
    Resources& resources;
    AudioPlayer& audio;
    AdService& ads;
    Random& random;
    Clock& clock;
    Log& log;
    QuitRequest& quit;
};

}  // namespace conquest
