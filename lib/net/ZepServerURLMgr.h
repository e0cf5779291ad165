// The older server-name rotation ("primary%i.<domain>", "secondary%i.<domain>")
// and the blocking web utilities that go with it. A manager hands out a few
// names from the primary pool, then a few from the secondary pool, then back,
// each pool starting after a random server. Only the older scores client
// uses it; the game's requests rotate through CZepNetURLMgr instead.
#pragma once

class ZepServerURLMgr {
 public:
  ZepServerURLMgr();
  ~ZepServerURLMgr();
  ZepServerURLMgr(const ZepServerURLMgr&) = delete;
  ZepServerURLMgr& operator=(const ZepServerURLMgr&) = delete;

  bool IsInitialized() const { return m_bInitialized; }
  // Re-seeds the shared generator with the time and draws the random starts.
  // A secondary pool of 0 servers is accepted but never used.
  bool Init(const char* domain, int primaryTries, int secondaryTries, int primaryCount, int secondaryCount);
  void Term();
  // The next name, valid until the next call; null when not initialised.
  const char* getNextURL();

  // Blocking utilities. url is a server name (the scheme is optional).
  static bool URLAccessAvailable() { return true; }
  // Posts a form; the reply (cut to replySize - 1 bytes) is terminated.
  static bool HttpPostData(const char* url, const char* body, int ignored, char* reply, unsigned long replySize);
  // True when the post worked and its reply holds "ok" anywhere.
  static bool HttpPostData(const char* url, const char* body, int ignored);
  // Up to five tries over "primary"/"secondary" names of domain.
  static bool HttpRedundantPostData(const char* domain, const char* body, int ignored);
  // True when url can be downloaded.
  static bool ExistInternetConnection(const char* url);

  // Seconds a blocking utility waits for its server.
  enum { TIMEOUT_SECS = 20 };

 private:
  char* m_szDomain;
  char* m_szURL;
  int m_nURLSize;
  int m_nPrimaryTries;
  int m_nSecondaryTries;
  int m_nPrimaryCount;
  int m_nSecondaryCount;
  bool m_bSecondary;
  int m_nTries;
  int m_nPrimaryIndex;
  int m_nSecondaryIndex;
  int m_nPoolCount;
  int m_nIndex;
  bool m_bInitialized;
};
