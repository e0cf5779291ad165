// The content pack builder: renders the art recipes, synthesises the
// sounds, writes the animations, copies the information files and fonts
// into the folder tree of the archive, writes a contact sheet per picture
// folder and packs the tree into MAIN.REZ.
//
// Incremental: every output carries a key made of everything it is made
// from; an output whose key is unchanged and whose file exists is kept.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/contentbuilder/Template.h"

class CContentBuilder {
 public:
  struct Options {
    std::string sContentDir;  // content/
    std::string sWorkDir;     // build folder: tree/, sheets/, stamps
    std::string sDataDir;     // resources folder: MAIN.REZ, startup.zif
    int nJobs = 3;
    bool bVerbose = false;
  };

  explicit CContentBuilder(const Options& options) : m_Opt(options) {}

  // Runs every stage; false with the reasons printed to stderr.
  bool Run();
  // Counts for the closing line.
  int GetMade() const { return m_nMade; }
  int GetKept() const { return m_nKept; }

 private:
  struct Job {
    std::string sPath;  // relative to the work folder ("tree/GAME/...", "sheets/...")
    std::string sKey;
    std::function<bool(std::string& sBytes, std::string& sError)> make;
  };

  bool AddArtJobs();
  bool AddSoundJobs();
  bool AddAniJobs();
  bool AddInfoJobs();
  bool AddFontJobs();
  bool AddPieceJobs();
  bool AddSheetJobs();
  bool AddTownSheetJob();
  bool AddOverviewSheetJob();
  bool RunJobs(std::vector<Job>& jobs);
  bool RemoveStale();
  bool Pack();

  bool ReadFile(const std::string& sPath, std::string& sOut) const;
  bool Fail(const std::string& sWhy);
  std::string Content(const std::string& sRel) const { return m_Opt.sContentDir + "/" + sRel; }
  std::string Work(const std::string& sRel) const { return m_Opt.sWorkDir + "/" + sRel; }
  void AddJob(const std::string& sPath, const std::string& sKey,
              std::function<bool(std::string&, std::string&)> make);

  // A picture that shows other finished pictures of the pack (its PIECES):
  // made once those are done.
  struct PieceJob {
    std::string sPath, sKey, sSvg, sWhere;
    CTemplate::Vars vars;
    int w = 0, h = 0;
    bool bOpaque = false;
  };

  Options m_Opt;
  std::vector<Job> m_Jobs;
  std::vector<PieceJob> m_PieceJobs;
  std::map<std::string, std::string> m_Stamps;  // path -> key of the last build
  std::set<std::string> m_Outputs;              // every path this build owns
  std::set<std::string> m_Folders;              // folders of the tree that must exist
  std::vector<std::string> m_PictureFolders;    // tree folders holding rendered pictures
  std::vector<std::string> m_Errors;
  int m_nMade = 0;
  int m_nKept = 0;
};
