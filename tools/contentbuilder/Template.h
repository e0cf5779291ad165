// Fills the placeholders of an art template (an SVG text) from a set of
// variables.
//
//   {{NAME}}     the variable's value, itself filled in, XML-escaped
//   {{=EXPR}}    an expression: numbers, 'texts', variables, + - * / %,
//                comparisons, && ||, c ? a : b, and the functions
//                min max abs floor round sqrt sin cos clamp(x,lo,hi)
//                len(s) upper(s) at(s,i) (i-th character) pick(i,a,b,...) (i-th of the list, wrapping)
//                shade(colour,f) (brightness times f) tint(colour,f) (towards
//                white by f) mix(c1,c2,t) rgba(colour,alpha)
//                rand(seed) (0..1, the same for the same seed)
//   {{?EXPR}}A{{:}}B{{/?}}   A when the expression is true, else B (the
//                {{:}} part may be left out); sections nest. A drawing
//                that is not wanted is left out of the SVG altogether, so
//                it costs nothing to render.
//   {{>NAME K=EXPR; K2=EXPR}}  another template (an art family) filled with
//                its own defaults, this picture's N I COUNT T SET SEED and
//                the given values (expressions over this template's
//                variables), inserted as a nested <svg> whose ids are
//                renamed so that they cannot clash.
//
// Variables whose names start with SVG are inserted unescaped (they hold
// markup). Values are filled in recursively up to a fixed depth.
#pragma once

#include <functional>
#include <map>
#include <string>

class CTemplate {
 public:
  typedef std::map<std::string, std::string> Vars;
  // Finds the template named by {{>NAME}}: its text and default variables;
  // false when there is none.
  typedef std::function<bool(const std::string& sName, std::string& sText, Vars& defaults)> Includer;

  // The filled text; false with sError set on a syntax error, an unknown
  // variable or template, or an include without an includer.
  static bool Fill(const std::string& sText, const Vars& vars, std::string& sOut, std::string& sError,
                   const Includer& includer = Includer());
  // One expression's value as text.
  static bool Evaluate(const std::string& sExpr, const Vars& vars, std::string& sOut, std::string& sError);
  // Parses "KEY=value KEY=\"a value\" ..." into vars (later keys win).
  static bool ParseVars(const std::string& sText, Vars& vars, std::string& sError);
};
