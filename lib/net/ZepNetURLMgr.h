// Server names for the attempts of a request. A family of twelve servers with
// three names each is built from one host suffix as "try<t>.srv<s>.<suffix>".
// The manager remembers the last name that worked and the last that failed:
// a good name is used again while it keeps working, a failed one is avoided,
// and the attempts of one request walk through the try numbers of one server
// before moving to the next. CZepNetURLMgrFixed always hands out the suffix
// itself and learns nothing.
#pragma once

class CZepNetURLMgr {
 public:
  enum { NUM_SERVERS = 12, NUM_TRIES = 3 };

  CZepNetURLMgr();
  virtual ~CZepNetURLMgr();
  CZepNetURLMgr(const CZepNetURLMgr&) = delete;
  CZepNetURLMgr& operator=(const CZepNetURLMgr&) = delete;

  // Picks the start server at random from the shared generator (seeded with
  // the calendar time). False for a null suffix or no memory.
  virtual bool Init(const char* suffix);
  virtual void Term();
  // The name for a request's next attempt: current is the name of its latest
  // attempt and previous the one before (null when there was none). The text
  // stays valid until the next call; null when not initialised.
  virtual const char* GetURL(const char* current, const char* previous);
  // The attempt that used url got a good reply / failed or got a bad one.
  virtual void Success(const char* url);
  virtual void Fail(const char* url);

  const char* GetSuffix() const { return m_sSuffix; }
  bool GetInitialized() const { return m_bInitialized; }
  int GetCurSrv() const { return m_nCurSrv; }
  void SetCurSrv(int srv) { m_nCurSrv = srv; }

  void IncrementCurSrv();
  // Builds the name of try on srv into dst; numbers out of range leave dst
  // unchanged; a suffix holding "chrome" is copied whatever the numbers.
  void SetURL(char* dst, int srv, int tryNum);
  // The first run of digits in url is the try number, the second the server.
  static void GetSrvTry(int& srv, int& tryNum, const char* url);

 protected:
  char* m_sSuffix;
  int m_nCurSrv;
  char* m_sURL;
  int m_nURLBufSize;
  char* m_sFailedURL;
  char* m_sGoodURL;
  int m_nGoodSrv;
  int m_nGoodTry;
  int m_nFailedSrv;
  int m_nFailedTry;
  bool m_bInitialized;

 private:
  void Remember(char* dst, int& srv, int& tryNum, const char* url);
  void FreeBuffers();
};

class CZepNetURLMgrFixed : public CZepNetURLMgr {
 public:
  bool Init(const char* suffix) override;
  void Term() override;
  const char* GetURL(const char* current, const char* previous) override;
  void Success(const char*) override {}
  void Fail(const char*) override {}
};
