// The images and text ids a Zim script used, filled by the interpreter.
// Each name is kept once (case ignored); the lists run from the newest name
// to the oldest.
#pragma once

#include "lib/std/ZepStringList.h"

class CZimDependancyInformation {
 public:
  CZimDependancyInformation() : m_pCurTextID(nullptr), m_pCurImage(nullptr) {}

  // Each returns the text of the first or next name and moves its cursor;
  // null at the end. A Next without a cursor starts from the first.
  const char* GetFirstTextID();
  const char* GetNextTextID();
  const char* GetFirstImage();
  const char* GetNextImage();

  // Adds the name unless the list holds it already (case ignored).
  void AddTextID(const char* sID);
  void AddImage(const char* sName);

  CZepStringList* GetTextIDs() { return &m_TextIDs; }
  CZepStringList* GetImages() { return &m_Images; }

 private:
  CZimDependancyInformation(const CZimDependancyInformation&) = delete;
  CZimDependancyInformation& operator=(const CZimDependancyInformation&) = delete;

  static void AddUnique(CZepStringList& list, const char* sName);
  static const char* Step(CZepStringList& list, CZepStringListElem*& pCur, bool bFirst);

  CZepStringList m_TextIDs;
  CZepStringList m_Images;
  CZepStringListElem* m_pCurTextID;
  CZepStringListElem* m_pCurImage;
};
