/*
 * Fills the {{...}} placeholders of template text and evaluates the small expression language they
 * use. FillDepth walks the text and hands each tag on: sections go to FindSection and Evaluate,
 * includes to Include, {{=...}} to CParser, and plain names to a lookup whose value is filled
 * again. CParser is a recursive-descent parser with one method per precedence level, from Ternary
 * down to Primary, and it produces a Value that is either a number or text. A depth count goes up
 * with each nested fill, variable read or include, and kMaxDepth caps it, so a variable that names
 * itself fails instead of recursing forever. A FillContext carries the includer and the embed
 * counter through a whole Fill, so each include gets its own id prefix.
 */
#include "tools/contentbuilder/Template.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The cap on nDepth. FillDepth refuses anything deeper, and Primary refuses to read a variable
// once this depth is reached.
const int kMaxDepth = 12;

// An expression value: a number in d when bNum is set, otherwise text in s. It starts as the
// number zero.
struct Value {
  bool bNum = true;
  double d = 0;
  std::string s;

  static Value Num(double d) {
    Value v;
    v.d = d;
    return v;
  }
  static Value Str(const std::string& s) {
    Value v;
    v.bNum = false;
    v.s = s;
    return v;
  }
  // Whole numbers below 1e15 print with no decimals and all others with four, so 3.0 gives "3" and
  // 2.5 gives "2.5000". "-0" becomes "0", so round(-0.4) prints as 0.
  std::string Text() const {
    if (!bNum) return s;
    char buf[64];
    if (std::fabs(d - std::round(d)) < 1e-9 && std::fabs(d) < 1e15)
      snprintf(buf, sizeof(buf), "%.0f", d);
    else
      snprintf(buf, sizeof(buf), "%.4f", d);
    std::string t = buf;
    if (t == "-0") t = "0";
    return t;
  }
  // Text converts through strtod, so "12px" gives 12 and "abc" gives 0.
  double Number() const {
    if (bNum) return d;
    return strtod(s.c_str(), nullptr);
  }
  // Text is false only when it is empty or exactly "0", so the text "0.0" is true.
  bool Truth() const { return bNum ? d != 0 : !s.empty() && s != "0"; }
};

// True only when strtod consumes the whole string and the string does not start with a space.
// "1e3" counts as a number, while " 3" and "3 " do not. Primary uses this to decide whether a
// variable's filled value becomes a number or text.
bool IsNumberText(const std::string& s) {
  if (s.empty()) return false;
  char* pEnd = nullptr;
  strtod(s.c_str(), &pEnd);
  return *pEnd == 0 && !isspace(static_cast<unsigned char>(s[0]));
}

// Accepts only the form "#RRGGBB" and reads each pair as hex into 0..255.
bool ParseColour(const std::string& s, double rgb[3]) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (int i = 0; i < 3; i++) {
    char part[3] = {s[1 + 2 * i], s[2 + 2 * i], 0};
    char* pEnd = nullptr;
    long n = strtol(part, &pEnd, 16);
    if (*pEnd) return false;
    rgb[i] = double(n);
  }
  return true;
}

// Each channel is rounded and clamped into 0..255, so a shade or mix that overshoots saturates
// instead of wrapping. Hex digits come out in upper case.
std::string ColourText(const double rgb[3]) {
  char buf[16];
  int c[3];
  for (int i = 0; i < 3; i++) {
    double v = std::round(rgb[i]);
    c[i] = v < 0 ? 0 : v > 255 ? 255 : int(v);
  }
  snprintf(buf, sizeof(buf), "#%02X%02X%02X", c[0], c[1], c[2]);
  return buf;
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// What a whole fill shares: the includer and how many templates it has
// nested so far (their ids get a prefix of their own).
struct FillContext {
  // Null when a variable is filled from inside an expression (CParser::FillText), so an include
  // reached that way fails.
  const CTemplate::Includer* pIncluder = nullptr;
  // Counts includes across every nesting level of one Fill, and Include turns the count into the
  // prefixes e1-, e2-, and so on.
  int nEmbeds = 0;
};

// Declared ahead because Include and CParser::FillText call it before its definition.
bool FillDepth(const std::string& sText, const CTemplate::Vars& vars, int nDepth, bool bEscape, std::string& sOut,
               std::string& sError, FillContext* pCtx);

// Parses one expression, lowest precedence first: ?:, ||, &&, comparisons, + -, * / %, unary, and
// primaries. m_nPos advances as tokens are consumed, and every method returns false once Fail has
// recorded a message.
class CParser {
 public:
  CParser(const std::string& sText, const CTemplate::Vars& vars, int nDepth)
      : m_s(sText), m_Vars(vars), m_nPos(0), m_nDepth(nDepth) {}

  // The whole string must be consumed, so "1 2" fails with "unexpected '2'".
  bool Run(Value& v, std::string& sError) {
    if (!Ternary(v)) {
      sError = m_sError.empty() ? "syntax error" : m_sError;
      return false;
    }
    Skip();
    if (m_nPos != m_s.size()) {
      sError = "unexpected '" + m_s.substr(m_nPos) + "'";
      return false;
    }
    return true;
  }

 private:
  void Skip() {
    while (m_nPos < m_s.size() && isspace(static_cast<unsigned char>(m_s[m_nPos]))) m_nPos++;
  }
  // Skips whitespace first, then matches the literal. Because of this, Compare must try "<="
  // before "<" and ">=" before ">".
  bool Eat(const char* sTok) {
    Skip();
    size_t n = strlen(sTok);
    if (m_s.compare(m_nPos, n, sTok) == 0) {
      m_nPos += n;
      return true;
    }
    return false;
  }
  // Keeps only the first message, which is the most specific one, so the outer "expected ..."
  // messages do not replace it. It always returns false so that callers can write return
  // Fail(...).
  bool Fail(const std::string& s) {
    if (m_sError.empty()) m_sError = s;
    return false;
  }

  // Both branches are parsed and evaluated before one is picked, so an error in the unused branch,
  // such as division by zero, still fails the whole expression. The recursion makes a ? b : c ? d
  // : e group to the right.
  bool Ternary(Value& v) {
    if (!Or(v)) return false;
    if (Eat("?")) {
      Value a, b;
      if (!Ternary(a)) return false;
      if (!Eat(":")) return Fail("expected ':'");
      if (!Ternary(b)) return false;
      v = v.Truth() ? a : b;
    }
    return true;
  }
  // The right side is always evaluated; there is no short cut. The result is the number 1 or 0,
  // like the result of && below.
  bool Or(Value& v) {
    if (!And(v)) return false;
    while (Eat("||")) {
      Value r;
      if (!And(r)) return false;
      v = Value::Num(v.Truth() || r.Truth());
    }
    return true;
  }
  bool And(Value& v) {
    if (!Compare(v)) return false;
    while (Eat("&&")) {
      Value r;
      if (!Compare(r)) return false;
      v = Value::Num(v.Truth() && r.Truth());
    }
    return true;
  }
  // When either side is text, the Text() forms are compared byte by byte, so 10 < '9' is true.
  // Comparisons chain from the left, so 1 < 2 < 3 means (1) < 3.
  bool Compare(Value& v) {
    if (!Sum(v)) return false;
    for (;;) {
      const char* ops[] = {"==", "!=", "<=", ">=", "<", ">"};
      int nOp = -1;
      for (int i = 0; i < 6; i++)
        if (Eat(ops[i])) {
          nOp = i;
          break;
        }
      if (nOp < 0) return true;
      Value r;
      if (!Sum(r)) return false;
      bool b;
      if (!v.bNum || !r.bNum) {
        int c = v.Text().compare(r.Text());
        b = nOp == 0 ? c == 0 : nOp == 1 ? c != 0 : nOp == 2 ? c <= 0 : nOp == 3 ? c >= 0 : nOp == 4 ? c < 0 : c > 0;
      } else {
        double a = v.d, z = r.d;
        b = nOp == 0 ? a == z : nOp == 1 ? a != z : nOp == 2 ? a <= z : nOp == 3 ? a >= z : nOp == 4 ? a < z : a > z;
      }
      v = Value::Num(b);
    }
  }
  // '+' joins the texts when either side is text, so 'a'+1 gives "a1" and '3'+'4' gives "34". A
  // variable holding "3" reads as a number, so two such variables add as numbers. '-' always works
  // on numbers.
  bool Sum(Value& v) {
    if (!Product(v)) return false;
    for (;;) {
      Skip();
      if (m_nPos >= m_s.size()) return true;
      char c = m_s[m_nPos];
      if (c != '+' && c != '-') return true;
      m_nPos++;
      Value r;
      if (!Product(r)) return false;
      if (c == '+' && (!v.bNum || !r.bNum))
        v = Value::Str(v.Text() + r.Text());
      else
        v = Value::Num(c == '+' ? v.Number() + r.Number() : v.Number() - r.Number());
    }
  }
  // Always numeric. A zero divisor fails for both / and % instead of giving inf or nan. % is fmod,
  // which keeps the dividend's sign, so -7 % 3 gives -1.
  bool Product(Value& v) {
    if (!Unary(v)) return false;
    for (;;) {
      Skip();
      if (m_nPos >= m_s.size()) return true;
      char c = m_s[m_nPos];
      if (c != '*' && c != '/' && c != '%') return true;
      m_nPos++;
      Value r;
      if (!Unary(r)) return false;
      double a = v.Number(), b = r.Number();
      if (c == '*')
        v = Value::Num(a * b);
      else if (b == 0)
        return Fail("division by zero");
      else
        v = Value::Num(c == '/' ? a / b : std::fmod(a, b));
    }
  }
  // Prefix '-' and '!' bind tighter than '*' and may repeat, as in "--x". '-' turns text into a
  // number first.
  bool Unary(Value& v) {
    if (Eat("-")) {
      if (!Unary(v)) return false;
      v = Value::Num(-v.Number());
      return true;
    }
    if (Eat("!")) {
      if (!Unary(v)) return false;
      v = Value::Num(!v.Truth());
      return true;
    }
    return Primary(v);
  }
  bool Primary(Value& v) {
    Skip();
    if (m_nPos >= m_s.size()) return Fail("unexpected end of expression");
    char c = m_s[m_nPos];
    if (c == '(') {
      m_nPos++;
      if (!Ternary(v)) return false;
      if (!Eat(")")) return Fail("expected ')'");
      return true;
    }
    // Quoted text has no escapes and ends at the next matching quote, so the other quote character
    // may appear inside it.
    if (c == '\'' || c == '"') {
      size_t nEnd = m_s.find(c, m_nPos + 1);
      if (nEnd == std::string::npos) return Fail("unterminated text");
      v = Value::Str(m_s.substr(m_nPos + 1, nEnd - m_nPos - 1));
      m_nPos = nEnd + 1;
      return true;
    }
    // strtod reads as far as it can, so "1e3" becomes 1000.
    if (isdigit(static_cast<unsigned char>(c)) || c == '.') {
      char* pEnd = nullptr;
      double d = strtod(m_s.c_str() + m_nPos, &pEnd);
      m_nPos = size_t(pEnd - m_s.c_str());
      v = Value::Num(d);
      return true;
    }
    // A name followed by '(' is a call; whitespace may come before '(' because Eat skips it. Any
    // other name is a variable.
    if (isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t nStart = m_nPos;
      while (m_nPos < m_s.size() && (isalnum(static_cast<unsigned char>(m_s[m_nPos])) || m_s[m_nPos] == '_')) m_nPos++;
      std::string sName = m_s.substr(nStart, m_nPos - nStart);
      if (Eat("(")) {
        std::vector<Value> args;
        if (!Eat(")")) {
          for (;;) {
            Value a;
            if (!Ternary(a)) return false;
            args.push_back(a);
            if (Eat(")")) break;
            if (!Eat(",")) return Fail("expected ',' or ')'");
          }
        }
        return Call(sName, args, v);
      }
      auto it = m_Vars.find(sName);
      if (it == m_Vars.end()) return Fail("unknown variable " + sName);
      std::string sVal;
      // The depth is checked before the value is filled. The filled value is then classified, so
      // "12" becomes a number and "12px" stays text.
      if (m_nDepth >= kMaxDepth) return Fail("variables nested too deep at " + sName);
      std::string sErr;
      if (!FillText(it->second, sVal, sErr)) return Fail(sErr);
      v = IsNumberText(sVal) ? Value::Num(strtod(sVal.c_str(), nullptr)) : Value::Str(sVal);
      return true;
    }
    return Fail(std::string("unexpected '") + c + "'");
  }

  bool FillText(const std::string& sText, std::string& sOut, std::string& sError);

  bool Call(const std::string& f, const std::vector<Value>& a, Value& v) {
    size_t n = a.size();
    // Fails unless there are exactly k arguments.
    auto need = [&](size_t k) {
      if (n != k) return Fail(f + " takes " + std::to_string(k) + " arguments");
      return true;
    };
    // The fold starts from a[0] and runs over every argument, a[0] included, which leaves the
    // result unchanged.
    if (f == "min" || f == "max") {
      if (n == 0) return Fail(f + " needs arguments");
      double r = a[0].Number();
      for (const Value& x : a) r = f == "min" ? std::min(r, x.Number()) : std::max(r, x.Number());
      v = Value::Num(r);
    } else if (f == "abs" || f == "floor" || f == "round" || f == "sqrt" || f == "sin" || f == "cos") {
      if (!need(1)) return false;
      double x = a[0].Number();
      v = Value::Num(f == "abs"     ? std::fabs(x)
                     : f == "floor" ? std::floor(x)
                     : f == "round" ? std::round(x)
                     : f == "sqrt"  ? std::sqrt(std::max(0.0, x))
                     : f == "sin"   ? std::sin(x)
                                    : std::cos(x));
    } else if (f == "clamp") {
      if (!need(3)) return false;
      // Applies the lower bound first and then the upper one, so clamp(5,10,3) gives
      // min(max(5,10),3) = 3.
      v = Value::Num(std::min(std::max(a[0].Number(), a[1].Number()), a[2].Number()));
    } else if (f == "len") {
      if (!need(1)) return false;
      // Characters, not bytes, of UTF-8 text.
      size_t nChars = 0;
      for (unsigned char ch : a[0].Text())
        if ((ch & 0xC0) != 0x80) nChars++;
      v = Value::Num(double(nChars));
    } else if (f == "at") {
      // The i-th character (UTF-8) of a text, or "" past its end.
      if (!need(2)) return false;
      std::string s = a[0].Text(), out;
      // k counts the lead bytes seen so far, and every byte is copied while k equals want, so a
      // multi-byte character is copied whole. For at('héllo',1), 0xC3 and 0xA9 are copied and 'l'
      // stops the loop. A negative index gives "".
      long want = long(std::floor(a[1].Number())), k = -1;
      for (size_t p = 0; p < s.size(); p++) {
        if ((static_cast<unsigned char>(s[p]) & 0xC0) != 0x80) k++;
        if (k == want) out.push_back(s[p]);
        if (k > want) break;
      }
      v = Value::Str(out);
    } else if (f == "upper") {
      if (!need(1)) return false;
      std::string s = a[0].Text();
      // Works byte by byte with toupper, which in the default C locale changes only ASCII letters.
      for (char& ch : s) ch = char(toupper(static_cast<unsigned char>(ch)));
      v = Value::Str(s);
    } else if (f == "pick") {
      // The index wraps over the choices, negative ones included. pick(-1,'a','b','c') has k=3 and
      // (-1%3+3)%3 = 2, giving 'c'; pick(4,...) gives 'b'. The chosen Value keeps its kind, number
      // or text.
      if (n < 2) return Fail("pick needs an index and choices");
      long i = long(std::floor(a[0].Number()));
      long k = long(n - 1);
      i = ((i % k) + k) % k;
      v = a[size_t(i) + 1];
    } else if (f == "shade" || f == "tint") {
      if (!need(2)) return false;
      double rgb[3];
      if (!ParseColour(a[0].Text(), rgb)) return Fail(f + ": not a colour: " + a[0].Text());
      double t = a[1].Number();
      // For '#804020' at 0.5, shade gives 64,32,16, which is #402010. tint moves each channel
      // toward 255: 128+63.5 = 191.5 rounds to 192, then 160 and 144, which is #C0A090.
      for (double& c : rgb) c = f == "shade" ? c * t : c + (255 - c) * t;
      v = Value::Str(ColourText(rgb));
    } else if (f == "mix") {
      if (!need(3)) return false;
      double p[3], q[3];
      if (!ParseColour(a[0].Text(), p) || !ParseColour(a[1].Text(), q)) return Fail("mix: not a colour");
      double t = a[2].Number();
      // A straight blend from the first colour to the second. A t outside 0..1 overshoots, and
      // ColourText then clamps the result.
      for (int i = 0; i < 3; i++) p[i] = p[i] + (q[i] - p[i]) * t;
      v = Value::Str(ColourText(p));
    } else if (f == "rand") {
      if (!need(1)) return false;
      // A fixed hash of the seed's text: the same art every build.
      uint64_t h = 1469598103934665603ULL;
      for (unsigned char ch : a[0].Text()) h = (h ^ ch) * 1099511628211ULL;
      h ^= h >> 33;
      h *= 0xff51afd7ed558ccdULL;
      h ^= h >> 33;
      v = Value::Num(double(h % 1000000ULL) / 1000000.0);
    } else {
      return Fail("unknown function " + f);
    }
    return true;
  }

  // A copy of the expression. m_Vars is only a reference, so the variables must outlive the
  // parser.
  const std::string m_s;
  const CTemplate::Vars& m_Vars;
  size_t m_nPos;
  // The nesting level the parser starts at. Filling a variable's value goes one level deeper.
  int m_nDepth;
  std::string m_sError;

};

// Trims only spaces, tabs, CRs and LFs.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Every occurrence of sFrom in s replaced by sTo.
void ReplaceAll(std::string& s, const std::string& sFrom, const std::string& sTo) {
  // The search resumes after the inserted text, so an sTo that contains sFrom, as with 'id="'
  // turning into 'id="e1-', is not replaced again.
  for (size_t p = s.find(sFrom); p != std::string::npos; p = s.find(sFrom, p + sTo.size()))
    s.replace(p, sFrom.size(), sTo);
}

// Wraps a parser error with the expression's text.
bool Evaluate(const std::string& sExpr, const CTemplate::Vars& vars, int nDepth, Value& v, std::string& sError) {
  CParser parser(sExpr, vars, nDepth);
  std::string sErr;
  if (!parser.Run(v, sErr)) {
    sError = sErr + " in '" + sExpr + "'";
    return false;
  }
  return true;
}

// The section that starts after "{{?...}}" at nFrom: where its "{{:}}" (or
// npos) and its "{{/?}}" lie. False when it is not closed.
bool FindSection(const std::string& sText, size_t nFrom, size_t& nElse, size_t& nEnd) {
  // Counts nested {{? openings so that an inner {{/?}} closes the inner section. Only a {{:}} at
  // nesting level 0 belongs to this section; if there are several, the last one wins.
  int nNest = 0;
  nElse = std::string::npos;
  for (size_t p = sText.find("{{", nFrom); p != std::string::npos; p = sText.find("{{", p + 2)) {
    if (sText.compare(p, 3, "{{?") == 0) {
      nNest++;
    } else if (sText.compare(p, 6, "{{/?}}") == 0) {
      if (nNest == 0) {
        nEnd = p;
        return true;
      }
      nNest--;
    } else if (nNest == 0 && sText.compare(p, 5, "{{:}}") == 0) {
      nElse = p;
    }
  }
  return false;
}

// "{{>NAME K=EXPR; K2=EXPR}}": the named template filled with its defaults
// and these values, its ids renamed apart from the page's.
bool Include(const std::string& sInner, const CTemplate::Vars& vars, int nDepth, FillContext* pCtx, std::string& sOut,
             std::string& sError) {
  // Needs both a context and an includer that is not empty. The default Includer() is empty.
  if (!pCtx || !pCtx->pIncluder || !*pCtx->pIncluder) {
    sError = "no templates to include in {{" + sInner + "}}";
    return false;
  }
  // Drops the '>' and trims. The name runs up to the first space or tab, and the rest holds the
  // arguments.
  std::string sRest = Trim(sInner.substr(1));
  size_t nSpace = sRest.find_first_of(" \t");
  std::string sName = sRest.substr(0, nSpace);
  std::string sArgs = nSpace == std::string::npos ? std::string() : sRest.substr(nSpace);
  std::string sText;
  CTemplate::Vars inner;
  if (sName.empty() || !(*pCtx->pIncluder)(sName, sText, inner)) {
    sError = "no template '" + sName + "' to include";
    return false;
  }
  // What the picture being made is (its frame, its place in the list, its
  // set and seed) holds for what it nests too.
  for (const char* sBuiltIn : {"N", "I", "COUNT", "T", "SET", "SEED"}) {
    auto it = vars.find(sBuiltIn);
    if (it != vars.end()) inner[sBuiltIn] = it->second;
  }
  // Arguments are split on ';' and evaluated over the outer template's variables. They override
  // the defaults and built-ins and are stored as Text(), so 0.5 arrives as "0.5000".
  size_t b = 0;
  while (b < sArgs.size()) {
    size_t e = sArgs.find(';', b);
    if (e == std::string::npos) e = sArgs.size();
    std::string sArg = Trim(sArgs.substr(b, e - b));
    b = e + 1;
    if (sArg.empty()) continue;
    size_t nEq = sArg.find('=');
    if (nEq == std::string::npos || Trim(sArg.substr(0, nEq)).empty()) {
      sError = "expected KEY=expression at '" + sArg + "' in {{" + sInner + "}}";
      return false;
    }
    Value v;
    if (!Evaluate(sArg.substr(nEq + 1), vars, nDepth + 1, v, sError)) return false;
    inner[Trim(sArg.substr(0, nEq))] = v.Text();
  }
  std::string sFilled;
  // Filled one level deeper with escaping on and the same context, so includes nested in this one
  // share the embed counter.
  if (!FillDepth(sText, inner, nDepth + 1, true, sFilled, sError, pCtx)) {
    sError = sName + ": " + sError;
    return false;
  }
  // Removes the XML declaration so the result can sit inside the outer SVG.
  if (sFilled.compare(0, 5, "<?xml") == 0) sFilled.erase(0, sFilled.find("?>") + 2);
  // The counter is incremented before use, so the first include gets "e1-". The url(#...) and
  // href="#..." references (xlink:href included, since it ends in href) follow the renamed ids.
  std::string sPrefix = "e" + std::to_string(++pCtx->nEmbeds) + "-";
  ReplaceAll(sFilled, "id=\"", "id=\"" + sPrefix);
  ReplaceAll(sFilled, "url(#", "url(#" + sPrefix);
  ReplaceAll(sFilled, "href=\"#", "href=\"#" + sPrefix);
  sOut = Trim(sFilled);
  return true;
}

bool FillDepth(const std::string& sText, const CTemplate::Vars& vars, int nDepth, bool bEscape, std::string& sOut,
               std::string& sError, FillContext* pCtx) {
  // Because of this check, every recursive path (sections, includes, variable values) stops at
  // kMaxDepth.
  if (nDepth > kMaxDepth) {
    sError = "variables nested too deep";
    return false;
  }
  sOut.clear();
  size_t i = 0;
  while (i < sText.size()) {
    size_t nOpen = sText.find("{{", i);
    if (nOpen == std::string::npos) {
      sOut.append(sText, i, std::string::npos);
      break;
    }
    sOut.append(sText, i, nOpen - i);
    // The first "}}" ends the tag, so an expression cannot contain "}}".
    size_t nClose = sText.find("}}", nOpen + 2);
    if (nClose == std::string::npos) {
      sError = "unclosed {{";
      return false;
    }
    std::string sInner = sText.substr(nOpen + 2, nClose - nOpen - 2);
    if (!sInner.empty() && sInner[0] == '?') {
      size_t nElse, nEnd;
      if (!FindSection(sText, nClose + 2, nElse, nEnd)) {
        sError = "{{" + sInner + "}} without its {{/?}}";
        return false;
      }
      Value v;
      // The condition is evaluated one level deeper. The body starts right after the opening tag.
      if (!Evaluate(sInner.substr(1), vars, nDepth + 1, v, sError)) return false;
      size_t nBody = nClose + 2;
      // True takes the body up to {{:}} or {{/?}}. False takes the part after the 5-character
      // {{:}}, or nothing when there is no else part. With N=3, "{{?N>1}}s{{/?}}" gives "s".
      std::string sPart = v.Truth() ? sText.substr(nBody, (nElse == std::string::npos ? nEnd : nElse) - nBody)
                                    : nElse == std::string::npos ? std::string()
                                                                 : sText.substr(nElse + 5, nEnd - nElse - 5);
      std::string sFilled;
      // The chosen part is filled at the same depth, so the sections and tags inside it are
      // handled. Scanning then resumes after the 6-character {{/?}}.
      if (!FillDepth(sPart, vars, nDepth, bEscape, sFilled, sError, pCtx)) return false;
      sOut += sFilled;
      i = nEnd + 6;
      continue;
    }
    // An else or end marker reaching this point has no open section, because FindSection consumes
    // the ones that belong to sections.
    if (sInner == ":" || sInner == "/?") {
      sError = "{{" + sInner + "}} outside a {{?...}} section";
      return false;
    }
    if (!sInner.empty() && sInner[0] == '>') {
      std::string sNested;
      if (!Include(sInner, vars, nDepth, pCtx, sNested, sError)) return false;
      sOut += sNested;
      i = nClose + 2;
      continue;
    }
    std::string sValue;
    bool bRaw = false;
    // An expression's result is escaped like a variable's, since bRaw stays false.
    if (!sInner.empty() && sInner[0] == '=') {
      Value v;
      CParser parser(sInner.substr(1), vars, nDepth + 1);
      std::string sErr;
      if (!parser.Run(v, sErr)) {
        sError = sErr + " in {{" + sInner + "}}";
        return false;
      }
      sValue = v.Text();
    } else {
      std::string sName = sInner;
      while (!sName.empty() && isspace(static_cast<unsigned char>(sName.back()))) sName.pop_back();
      while (!sName.empty() && isspace(static_cast<unsigned char>(sName[0]))) sName.erase(0, 1);
      auto it = vars.find(sName);
      if (it == vars.end()) {
        sError = "unknown variable " + sName;
        return false;
      }
      // Names starting with SVG are inserted unescaped, because they hold markup.
      bRaw = sName.compare(0, 3, "SVG") == 0;
      // The value is filled with escaping off, so that escaping happens only once, at this level,
      // on the final text.
      if (!FillDepth(it->second, vars, nDepth + 1, false, sValue, sError, pCtx)) return false;
    }
    sOut += (bEscape && !bRaw) ? XmlEscape(sValue) : sValue;
    i = nClose + 2;
  }
  return true;
}

// Has no context, so an include inside a variable read by an expression fails.
bool CParser::FillText(const std::string& sText, std::string& sOut, std::string& sError) {
  return FillDepth(sText, m_Vars, m_nDepth + 1, false, sOut, sError, nullptr);
}

}  // namespace

// Starts at depth 0 with escaping on. The context lives only for this call, so embed numbering
// restarts at e1- for every Fill.
bool CTemplate::Fill(const std::string& sText, const Vars& vars, std::string& sOut, std::string& sError,
                     const Includer& includer) {
  FillContext ctx;
  ctx.pIncluder = &includer;
  return FillDepth(sText, vars, 0, true, sOut, sError, &ctx);
}

// Unlike the internal Evaluate, an error here is not wrapped with the expression's text.
bool CTemplate::Evaluate(const std::string& sExpr, const Vars& vars, std::string& sOut, std::string& sError) {
  Value v;
  CParser parser(sExpr, vars, 0);
  if (!parser.Run(v, sError)) return false;
  sOut = v.Text();
  return true;
}

// A key runs up to the next '=' and may hold only letters, digits and '_'. A quote only counts
// right after the '=', and a quoted value has no escapes. An unquoted value ends at whitespace. A
// repeated key overwrites the earlier one.
bool CTemplate::ParseVars(const std::string& sText, Vars& vars, std::string& sError) {
  size_t i = 0;
  while (i < sText.size()) {
    while (i < sText.size() && isspace(static_cast<unsigned char>(sText[i]))) i++;
    if (i >= sText.size()) break;
    size_t nEq = sText.find('=', i);
    if (nEq == std::string::npos) {
      sError = "expected KEY=value at '" + sText.substr(i) + "'";
      return false;
    }
    std::string sKey = sText.substr(i, nEq - i);
    for (char c : sKey)
      if (!isalnum(static_cast<unsigned char>(c)) && c != '_') {
        sError = "bad variable name '" + sKey + "'";
        return false;
      }
    i = nEq + 1;
    std::string sValue;
    if (i < sText.size() && sText[i] == '"') {
      size_t nEnd = sText.find('"', i + 1);
      if (nEnd == std::string::npos) {
        sError = "unterminated quote after " + sKey;
        return false;
      }
      sValue = sText.substr(i + 1, nEnd - i - 1);
      i = nEnd + 1;
    } else {
      size_t nEnd = i;
      while (nEnd < sText.size() && !isspace(static_cast<unsigned char>(sText[nEnd]))) nEnd++;
      sValue = sText.substr(i, nEnd - i);
      i = nEnd;
    }
    vars[sKey] = sValue;
  }
  return true;
}
