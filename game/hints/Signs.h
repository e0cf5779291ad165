// The five level signs. A sign's picture is composed once when it starts
// (and again after a surface restore or a screen change): the empty board,
// a header naming the occasion, the mayor's words from a talk topic, a
// footer, and on a passed level the perfect mark and a timing line. The
// sign also says which buttons it carries and which sound marks its fall.
// Everything that moves lives in the sprites of SignLogics.h.
#pragma once

#include <cstddef>

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CImage;
class CImageSet;
struct ZepFontInfo_struct;

// The board: image 0 empty, image 1 the working picture the sprite shows.
#define SIGN_BOARD_SET "GAME_SIGNS_MAYORMESSAGE"

class CSignBase {
 public:
  CSignBase() {}
  virtual ~CSignBase() {}
  CSignBase(const CSignBase&) = delete;
  CSignBase& operator=(const CSignBase&) = delete;

  virtual int Init();
  virtual void Term() { Clear(); }
  virtual void Clear() {}
  virtual int GetType() const = 0;
  virtual CImageSet* GetImageSet() const;
  virtual CImage* GetImage() const;
  virtual int AddGuiButtons() { return 1; }
  virtual int CleanImage();
  virtual int DrawImage();
  virtual int DrawHeaderGraphic();
  virtual int DrawFooterGraphic(const char* sSet, int n);
  virtual int DrawTalkTopicText(const char* sTopic);
  virtual int DrawSourceImageToSign(const char* sSet, int n, int x, int y, bool bKeyed);
  virtual int DrawTextToSign(const char* sText, int nFontAdj);
  virtual int DrawTextToSign(const char* sText, const RECT& rcBox, int nFontAdj);
  virtual RECT GetTextRect() const;
  virtual void GetFontInfo(ZepFontInfo_struct& font) const;
  virtual int OnRestore() { return DrawImage(); }
  virtual int OnScreenChange() { return DrawImage(); }
  virtual int OnSignCommand(int) { return 0; }
  virtual void PlayFallSound();
  // A button that moves with the sign; 0 outside the play screen.
  virtual int AddGuiButton(int nID, int x, int y, const char* sSet, bool bDisabled);

 protected:
  int DrawText(const char* sText, const RECT& rcBox, int nFontAdj, int nCharSpacing);
};

class CSignIntro : public CSignBase {
 public:
  int GetType() const override { return 1; }
  int AddGuiButtons() override;
  int DrawImage() override;
};

class CSignFail : public CSignBase {
 public:
  int GetType() const override { return 2; }
  int AddGuiButtons() override;
  int DrawImage() override;
  void PlayFallSound() override;
};

class CSignPass : public CSignBase {
 public:
  int GetType() const override { return 3; }
  int AddGuiButtons() override;
  int DrawImage() override;
  void PlayFallSound() override;
  // The casual text: the topic's line, a blank line and how long the town
  // took ("It took you 1 hour, 0 minutes and 5 seconds.").
  int DrawEndlessPassText();
  // Whether the finished campaign level counts as perfect.
  static bool IsPerfect();
  // The perfect mark with the line beside it; 0 when the mark or the line
  // cannot be drawn.
  int DrawPerfectMark(const char* sLine, int nFontAdj);
  // Where the line beside the perfect mark goes: the perfect box, ending
  // short of the mark's left edge so that a long line wraps rather than
  // running over the star.
  static RECT GetPerfectTextRect();
};

class CSignGift : public CSignBase {
 public:
  int GetType() const override { return 4; }
  int AddGuiButtons() override;
  int DrawImage() override;
};

class CSignRate : public CSignBase {
 public:
  int Init() override;
  void Term() override;
  int GetType() const override { return 5; }
  int AddGuiButtons() override;
  int DrawImage() override;

 private:
  void Unrate();
};

// A new sign of the kind (1..5), or null.
CSignBase* Sign_Create(int nKind);

// The time text of the casual pass sign ("1 hour, 0 minutes and 5
// seconds") from the language texts, each used as a checked format with
// its number; written into sOut (nSize bytes, always terminated).
void Sign_FormatEndlessTime(char* sOut, size_t nSize, DWORD dwMillis);
// The casual pass sign's sentence with the time ("You built this town in
// ..."), ending with one full stop.
void Sign_FormatEndlessSentence(char* sOut, size_t nSize, DWORD dwMillis);
