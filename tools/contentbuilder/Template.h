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
//
// Variables whose names start with SVG are inserted unescaped (they hold
// markup). Values are filled in recursively up to a fixed depth.
#pragma once

#include <map>
#include <string>

class CTemplate {
 public:
  typedef std::map<std::string, std::string> Vars;

  // The filled text; false with sError set on a syntax error or an unknown
  // variable.
  static bool Fill(const std::string& sText, const Vars& vars, std::string& sOut, std::string& sError);
  // One expression's value as text.
  static bool Evaluate(const std::string& sExpr, const Vars& vars, std::string& sOut, std::string& sError);
  // Parses "KEY=value KEY=\"a value\" ..." into vars (later keys win).
  static bool ParseVars(const std::string& sText, Vars& vars, std::string& sError);
};
