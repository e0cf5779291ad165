#include "tools/scoreserver/ScoreRequestReader.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace {

// Longest line of a chunk's size (with its extensions) we read.
const size_t kMaxChunkLine = 1024;

bool IsTokenChar(unsigned char c) { return isalnum(c) || (c && strchr("!#$%&'*+-.^_`|~", c)); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A header (or trailer) line, CRLF left off: a token, its colon right after
// it, and a value without control characters (a tab aside). A line that
// starts with a blank would fold onto the one before. Sets *colon.
bool IsFieldLine(const std::string& in, size_t start, size_t end, size_t* colon) {
  size_t i = start;
  while (i < end && IsTokenChar((unsigned char)in[i])) i++;
  if (i == start || i == end || in[i] != ':') return false;
  *colon = i;
  for (i++; i < end; i++) {
    const unsigned char c = (unsigned char)in[i];
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

bool NameIs(const std::string& in, size_t start, size_t colon, const char* name) {
  const size_t n = strlen(name);
  return colon - start == n && strncasecmp(in.data() + start, name, n) == 0;
}

// The value of a field line, its blanks around it left off.
std::string ValueOf(const std::string& in, size_t colon, size_t end) {
  size_t b = colon + 1;
  while (b < end && IsBlank(in[b])) b++;
  while (end > b && IsBlank(in[end - 1])) end--;
  return in.substr(b, end - b);
}

}  // namespace

CScoreRequestReader::Verdict CScoreRequestReader::Scan(const std::string& in) {
  if (m_verdict != INCOMPLETE) return m_verdict;
  Verdict verdict = INCOMPLETE;
  if (m_part == HEAD) verdict = ScanHead(in);
  if (verdict == INCOMPLETE && m_part == BODY && in.size() - m_nHeaderEnd >= (size_t)m_nLength) {
    m_part = DONE;
    verdict = COMPLETE;
  }
  if (verdict == INCOMPLETE && (m_part == CHUNK_SIZE || m_part == CHUNK_DATA || m_part == TRAILERS))
    verdict = ScanChunks(in);
  m_verdict = verdict;
  return verdict;
}

// Every line ends in CRLF: a LF alone (or a CR alone) is another reading.
CScoreRequestReader::Verdict CScoreRequestReader::ScanHead(const std::string& in) {
  for (; m_nPos < in.size(); m_nPos++) {
    if (m_nPos >= m_nMaxHeader) return HEADER_TOO_LARGE;
    const char c = in[m_nPos];
    const char before = m_nPos > 0 ? in[m_nPos - 1] : 0;
    if (before == '\r' && c != '\n') return BAD;
    if (c != '\n') continue;
    if (before != '\r') return BAD;
    const size_t start = m_nLineStart, end = m_nPos - 1;
    m_nLineStart = m_nPos + 1;
    const Verdict verdict = HeaderLine(in, start, end);
    if (verdict != INCOMPLETE || m_part != HEAD) {
      m_nPos++;
      return verdict;
    }
  }
  return INCOMPLETE;
}

CScoreRequestReader::Verdict CScoreRequestReader::HeaderLine(const std::string& in, size_t start, size_t end) {
  if (m_nLine++ == 0) {
    const std::string text = in.substr(start, end - start);
    const size_t a = text.find(' '), b = a == std::string::npos ? a : text.find(' ', a + 1);
    m_sMethod = text.substr(0, a);
    if (a != std::string::npos) m_sTarget = text.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    if (m_sMethod.empty()) return BAD;
    m_sHead = text + "\r\n";
    return INCOMPLETE;
  }
  if (start == end) return EndOfHead();
  size_t colon = 0;
  if (!IsFieldLine(in, start, end, &colon)) return BAD;
  const bool bHost = NameIs(in, start, colon, "Host");
  const bool bLength = NameIs(in, start, colon, "Content-Length");
  const bool bCoding = NameIs(in, start, colon, "Transfer-Encoding");
  const bool bExpect = NameIs(in, start, colon, "Expect");
  if (bHost) {
    // A second host: the library would take the first, we the last.
    if (m_bHost) return BAD;
    m_bHost = true;
    m_sHost = ValueOf(in, colon, end);
  }
  if (bLength) {
    const std::string value = ValueOf(in, colon, end);
    if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) return BAD;
    const int64_t length = std::stoll(value);
    if (m_bLength && length != m_nLength) return BAD;
    m_bLength = true;
    m_nLength = length;
  }
  if (bCoding) {
    // One coding, named once: "chunked" again would mean chunks of chunks.
    if (!m_bChunked && strcasecmp(ValueOf(in, colon, end).c_str(), "chunked") == 0)
      m_bChunked = true;
    else
      m_bOtherCoding = true;
  }
  // The framing is passed on as we read it, once the head is whole. A
  // client's wish to be told to go on is not: the body is whole before
  // anyone answers, so the reply is the only one it gets.
  if (!bLength && !bCoding && !bExpect) m_sHead.append(in, start, end - start + 2);
  return INCOMPLETE;
}

CScoreRequestReader::Verdict CScoreRequestReader::EndOfHead() {
  m_nHeaderEnd = m_nPos + 1;
  // A length and chunks both: which one frames the body would depend on
  // who reads it.
  if (m_bOtherCoding || (m_bChunked && m_bLength)) return BAD;
  if (m_bChunked) {
    m_part = CHUNK_SIZE;
    return INCOMPLETE;
  }
  // Without a length a body would run to the end of the connection, and
  // bytes sent after it could be read as a request of their own.
  if (!m_bLength && m_sMethod != "GET" && m_sMethod != "HEAD") return LENGTH_REQUIRED;
  if ((uint64_t)m_nLength > m_nMaxBody) return TOO_LARGE;
  m_part = BODY;
  return INCOMPLETE;
}

bool CScoreRequestReader::ChunkLine(const std::string& in, size_t* start, size_t* end, Verdict* verdict) {
  for (; m_nPos < in.size(); m_nPos++) {
    const char c = in[m_nPos];
    const char before = in[m_nPos - 1];
    if ((before == '\r' && c != '\n') || (c == '\n' && before != '\r')) {
      *verdict = BAD;
      return false;
    }
    if (c == '\n') {
      *start = m_nLineStart;
      *end = m_nPos - 1;
      m_nLineStart = ++m_nPos;
      return true;
    }
    const size_t length = m_nPos + 1 - m_nLineStart;
    if (m_part == TRAILERS ? m_nTrailerSize + length > m_nMaxHeader : length > kMaxChunkLine) {
      *verdict = m_part == TRAILERS ? HEADER_TOO_LARGE : BAD;
      return false;
    }
  }
  return false;
}

// Chunks: a size line, the data and CRLF; a size of 0, then the trailers up
// to a blank line (read as header lines are, and dropped). What comes
// undone counts against the body limit as it arrives, and the framing
// itself may not run far beyond it.
CScoreRequestReader::Verdict CScoreRequestReader::ScanChunks(const std::string& in) {
  for (;;) {
    if (m_nPos - m_nHeaderEnd > 2 * m_nMaxBody + m_nMaxHeader) return TOO_LARGE;
    if (m_part == CHUNK_DATA) {
      if (in.size() < m_nPos + m_nChunkLeft + 2) return INCOMPLETE;
      if (in.compare(m_nPos + m_nChunkLeft, 2, "\r\n") != 0) return BAD;
      m_sBody.append(in, m_nPos, m_nChunkLeft);
      m_nPos += m_nChunkLeft + 2;
      m_nLineStart = m_nPos;
      m_part = CHUNK_SIZE;
      continue;
    }
    size_t start = 0, end = 0;
    Verdict verdict = INCOMPLETE;
    if (!ChunkLine(in, &start, &end, &verdict)) return verdict;
    if (m_part == TRAILERS) {
      if (start == end) {
        m_part = DONE;
        return COMPLETE;
      }
      size_t colon = 0;
      if (!IsFieldLine(in, start, end, &colon)) return BAD;
      m_nTrailerSize += end - start + 2;
      continue;
    }
    // The size in hex, then (after blanks) its extensions, which we skip.
    size_t digits = start;
    while (digits < end && isxdigit((unsigned char)in[digits])) digits++;
    size_t rest = digits;
    while (rest < end && IsBlank(in[rest])) rest++;
    if (digits == start || digits - start > 8 || (rest < end && in[rest] != ';')) return BAD;
    const size_t size = (size_t)std::stoul(in.substr(start, digits - start), nullptr, 16);
    if (size == 0) {
      m_part = TRAILERS;
      continue;
    }
    if (m_sBody.size() + size > m_nMaxBody) return TOO_LARGE;
    m_nChunkLeft = size;
    m_part = CHUNK_DATA;
  }
}

std::string CScoreRequestReader::Body(const std::string& in) const {
  if (m_bChunked) return m_sBody;
  return in.substr(m_nHeaderEnd, (size_t)m_nLength);
}

std::string CScoreRequestReader::Request(const std::string& in) const {
  const std::string body = Body(in);
  std::string request = m_sHead;
  if (m_bChunked || m_bLength) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return request + "\r\n" + body;
}
