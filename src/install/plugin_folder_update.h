#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace install {

// Puts a new version of a plug-in's files into its folder so that it can be
// taken back until the install has succeeded. The archive is unpacked into a
// staging folder beside the plug-in folder (in the group folder); Apply moves
// the staged files over, each file they replace into a backup folder beside
// it; Commit keeps the result. Undo, or the destructor without Commit, puts
// back every replaced file, removes every added file and folder, and removes
// the group folder and the plug-in folder above it when this install created
// them. Files of the plug-in folder that the archive does not hold are never
// touched, so the result of Apply is what unpacking over the folder gives.
class PluginFolderUpdate {
  public:
    // `pluginFolder`: the environment's folder of all plug-ins.
    PluginFolderUpdate(std::string_view pluginFolder, std::string_view groupName,
                       std::string_view pluginName);
    ~PluginFolderUpdate();
    PluginFolderUpdate(const PluginFolderUpdate&) = delete;
    PluginFolderUpdate& operator=(const PluginFolderUpdate&) = delete;

    // Notes which folders exist already and chooses free names for the staging
    // and backup folders. The archiver then creates the staging folder and
    // the folders above it. False when no free name was found.
    bool Prepare();

    // The folder to unpack into, with its final backslash; empty before Prepare.
    const std::string& StagingFolder() const { return staging_; }

    // Moves the staged files into the plug-in folder. False when a file or
    // folder could not be moved, or a file of the archive meets a folder of
    // the same name (or the other way round); everything is then put back.
    bool Apply();

    // Keeps what Apply did and removes the staging and backup folders.
    void Commit();

    // Puts back what was there before Prepare. A replaced file that cannot be
    // put back stays in the backup folder, which is then kept.
    void Undo();

  private:
    struct Step {
        enum class Kind { CreatedFolder, MovedIn, BackedUp } kind;
        std::string path;   // in the plug-in folder
        std::string other;  // MovedIn: where it came from; BackedUp: where it went
    };

    bool EnsureFolder(const std::string& folder);
    bool MoveTree(const std::string& from, const std::string& to, const std::string& backup);
    bool UndoSteps();
    void RemoveOwnFolders(bool keepBackup);

    std::string rootFolder_;    // the environment's plug-in folder
    std::string groupFolder_;   // with its final backslash
    std::string pluginFolder_;  // with its final backslash
    std::string staging_;
    std::string backup_;
    bool rootExisted_ = true;
    bool groupExisted_ = true;
    std::vector<Step> steps_;
};

}  // namespace install
