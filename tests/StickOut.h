// A stick taken out and put back, where each folder stands for a disk of its own
// (test::FoldersAreDisks): the stick's folder moved aside and an empty one left at its name is the
// mount point a stick leaves on the system disk.
#pragma once

#include <filesystem>
#include <functional>
#include <utility>

#include "DiskCallStandIns.h"

namespace test {

// Where the stick's folder goes while it is out.
inline std::filesystem::path OutOfItsPlace(const std::filesystem::path& folder) {
    return folder.string() + ".out";
}

// Takes the stick mounted at folder out: its folder goes aside, and what the mount hid stands at
// its name again (an empty folder, unless something was saved into it while the stick was out).
inline void TakeStickOut(const std::filesystem::path& folder) {
    const std::filesystem::path beneath = folder.string() + ".beneath";
    std::filesystem::rename(folder, OutOfItsPlace(folder));
    if (std::filesystem::exists(beneath))
        std::filesystem::rename(beneath, folder);
    else
        std::filesystem::create_directory(folder);
}

// Puts it back: the folder beneath is hidden again, the stick's folder stands at its name.
inline void PutStickBack(const std::filesystem::path& folder) {
    std::filesystem::rename(folder, folder.string() + ".beneath");
    std::filesystem::rename(OutOfItsPlace(folder), folder);
}

// Takes the stick at folder out right after the disk call number `after` that changes something
// (counted from 1, as DiskCallWatch counts them): before the next call that changes something,
// or with beforeLooks before the next call of any kind (a look too). Then meanwhile runs (another
// stick put in, say).
class StickOutAfterCall {
public:
    StickOutAfterCall(int after, std::filesystem::path folder, std::function<void()> meanwhile = {},
                      bool beforeLooks = false)
        : after_(after),
          folder_(std::move(folder)),
          meanwhile_(std::move(meanwhile)),
          watch_(
              [this](DiskCallWatch::Call call, const char* path) {
                  const bool pulledNow = made_ == after_ && !out_;
                  if (pulledNow) {
                      out_ = true;
                      TakeStickOut(folder_);
                      if (meanwhile_) meanwhile_();
                  }
                  if (call < DiskCallWatch::Call::Open) ++made_;
                  // The call it went before is told by the path the stick's place had when the
                  // call began (a set's steps go to the folder it holds open, wherever that went:
                  // what stands at the place afterwards is looked at by the test itself).
                  const bool makes =
                      call == DiskCallWatch::Call::Create || call == DiskCallWatch::Call::Link;
                  if (out_ && !pulledNow && makes && path &&
                      std::filesystem::path(path).parent_path() == folder_)
                      ++madeThere_;
                  return 0;
              },
              beforeLooks) {}
    // The names made at the stick's place while it was out, after the call it went before.
    int MadeThere() const { return madeThere_; }

private:
    int after_, made_ = 0, madeThere_ = 0;
    bool out_ = false;
    std::filesystem::path folder_;
    std::function<void()> meanwhile_;
    DiskCallWatch watch_;
};

}  // namespace test
