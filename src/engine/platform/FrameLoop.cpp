#include "engine/platform/FrameLoop.h"

#include "engine/platform/Platform.h"
#include "engine/storage/DataDirectory.h"
#include "engine/time/Time.h"

namespace engine {

void FrameLoop::Frame() {
    platform_.Rest(scene_.reloadRequested() ? 0 : scene_.routines().SecondsUntilDue());
    scene_.ApplyPendingReload();
    platform_.PollEvents();
    Time::BeginFrame(platform_.FrameSeconds());
    scene_.RunStarts();
    scene_.RunUpdates();
    scene_.routines().ResumeTimed();
    scene_.FlushDestroyed();
    platform_.Render(scene_);
    scene_.routines().ResumeEndOfFrame();
    scene_.FlushDestroyed();
    // One write per changed file per frame, whatever the frame changed how often, and never a wait for
    // the disk.
    DataDirectory::FlushAllInBackground();
}

}  // namespace engine
