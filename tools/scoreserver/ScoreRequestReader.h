// Reads the framing of one HTTP request as its bytes arrive: the request
// line and headers up to the blank line, then the body by its length or
// chunk by chunk. One reading for everyone: header lines end in CRLF (a
// bare LF is refused, as the HTTP library refuses it), a body has either a
// length or chunks (a request naming both is refused), and nothing is read
// past the limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CScoreRequestReader {
 public:
  enum Verdict { INCOMPLETE, COMPLETE, BAD, TOO_LARGE, HEADER_TOO_LARGE };

  CScoreRequestReader(size_t maxHeader, size_t maxBody) : m_nMaxHeader(maxHeader), m_nMaxBody(maxBody) {}

  // Looks at what has arrived so far (all of it, from the first byte; more
  // bytes only ever come at the end) and says where the request stands.
  Verdict Scan(const std::string& in);

  // The body of a request Scan found COMPLETE, its chunks undone.
  std::string Body(const std::string& in) const;

  // What the request line and headers said (filled once they are whole).
  const std::string& Method() const { return m_sMethod; }
  const std::string& Target() const { return m_sTarget; }
  const std::string& Host() const { return m_sHost; }

 private:
  Verdict ScanHeaders(const std::string& in, size_t end);
  Verdict ScanChunks(const std::string& in);

  size_t m_nMaxHeader, m_nMaxBody;
  size_t m_nHeaderEnd = 0;  // 0 until the blank line has come
  bool m_bChunked = false, m_bTrailers = false;
  int64_t m_nLength = 0;
  size_t m_nChunkPos = 0, m_nDecoded = 0;
  std::string m_sMethod, m_sTarget, m_sHost;
};
