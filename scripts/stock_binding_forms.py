#!/usr/bin/env python3
"""Writes src/script/StockBindingForms.inc: the argument checks of the
overloaded forms of CEGUI's own Lua binding, read from its generated source.

    python3 scripts/stock_binding_forms.py <path of lua_CEGUI.cpp> [output]

For each function a script calls by name (its Lua path, from the module
nesting and the tolua_function registrations of tolua_CEGUI_open), the forms
in the order tolua tries them: the registered one, then each form its
checks' failure hands the call to. A form is one string of places, one per
argument in order, separated by '|':
    s  a text (tolua_isstring and its utf8string and cppstring aliases)
    p  an object the function takes as a pointer: the type name follows
    r  an object the function dereferences (a reference or a value): the
       type name follows
    t  a class table (tolua_isusertable): the type name follows
    n  a number, b  a flag, d  a plain userdata, x  no further argument,
    a  an argument the form does not check (any value)
An upper-case letter marks a place with a default (the argument may be
absent). Only functions with a text or a dereferenced object at some place
of some form are kept: nil matters nowhere else.

A few functions take a pointer that the GUI library cannot take null for
(NEEDS_OBJECT, read from CEGUI's sources): their pointer places are written
as 'r', so that nil is refused there as it is for a reference.
"""
import re
import sys

FUNCTION = re.compile(
    r"static int (tolua_CEGUI_\w+)\(lua_State\* tolua_S\)\n\{\n(.*?)\n\}\n#endif //#ifndef TOLUA_DISABLE",
    re.S)
CHECK = re.compile(
    r'!tolua_(is\w+)\(tolua_S,(\d+)(?:,"([^"]*)")?(?:,(\d+))?,&tolua_err\)')
FALLBACK = re.compile(r"tolua_lerror:\n return (tolua_CEGUI_\w+)\(tolua_S\);")
ERROR_NAME = re.compile(r'tolua_error\(tolua_S,"#ferror in function \'([^\']*)\'\.",&tolua_err\)')
REGISTRATION = re.compile(
    r'^\s*(tolua_beginmodule|tolua_endmodule|tolua_function)\(tolua_S(?:,(NULL|"[^"]*"))?(?:,(\w+))?\);',
    re.M)

# (Lua path, argument) of pointers the GUI library's function needs an object
# behind: it dereferences it, asserts it is a child or throws on null.
NEEDS_OBJECT = {
    ("CEGUI.Window.destroyChild", 2),  # asserts isChild(wnd)
    ("CEGUI.AnimationManager.destroyAnimation", 2),  # animation->getName()
    ("CEGUI.AnimationManager.instantiateAnimation", 2),  # throws on null
    ("CEGUI.MultiColumnList.setItemSelectState", 2),  # looks the item up in the grid
    ("CEGUI.MultiColumnList.ensureItemIsVisible", 2),
    ("CEGUI.SequentialLayoutContainer.getPositionOfChild", 2),  # getIdxOfChild asserts
    ("CEGUI.GridLayoutContainer.swapChildren", 2),
    ("CEGUI.GridLayoutContainer.swapChildren", 3),
    ("CEGUI.GridLayoutContainer.moveChildToPosition", 2),  # removeChild throws on null
}

LETTERS = {
    "isstring": "s", "isutf8string": "s", "iscppstring": "s",
    "isnumber": "n", "isboolean": "b", "isuserdata": "d", "isnoobj": "x",
    "isusertable": "t",
}


def usertype_letter(body, index):
    """'r' when the form dereferences the object at index, else 'p'."""
    conversion = re.search(r"^(.*)tolua_tousertype\(tolua_S,%d," % index, body, re.M)
    if not conversion:
        return "p"
    before = conversion.group(1)
    if re.search(r"=\s*\*\(\(", before):
        return "r"  # a value
    declared = re.search(r"(\w+)\s*=\s*\(*[^=]*$", before)
    if not declared or declared.group(1) == "self":
        return "p"
    name = declared.group(1)
    rest = body[conversion.end():]
    if re.search(r"\*%s\b" % name, rest) or re.search(r"\b%s\s*->" % name, rest):
        return "r"
    return "p"


def needs_object(lua_path, index, place):
    """The place, a pointer the GUI library needs an object behind as 'r'."""
    if place[0] in "pP" and (lua_path, index) in NEEDS_OBJECT:
        return ("R" if place[0] == "P" else "r") + place[1:]
    return place


def form_of(name, body):
    head = body.split("goto tolua_lerror;", 1)[0]
    places = []
    for check, index, type_name, default in CHECK.findall(head):
        i = int(index)
        if i <= len(places):
            sys.exit("%s: argument %d checked out of order" % (name, i))
        places += ["a"] * (i - 1 - len(places))
        if check == "isusertype":
            letter = usertype_letter(body, i)
        elif check in LETTERS:
            letter = LETTERS[check]
        else:
            sys.exit("%s: unknown check tolua_%s" % (name, check))
        if default == "1":
            letter = letter.upper()
        places.append(letter + (type_name if letter.lower() in "prt" else ""))
    if not places or places[-1] != "x":
        sys.exit("%s: checks do not end with tolua_isnoobj" % name)
    fallback = FALLBACK.search(body)
    error = ERROR_NAME.search(body)
    return {
        "places": places,
        "fallback": fallback.group(1) if fallback else None,
        "error": error.group(1) if error else None,
    }


def registrations(source):
    opener = source[source.index("int tolua_CEGUI_open (lua_State* tolua_S)\n{"):]
    path = []
    registered = {}
    for call, module, function in REGISTRATION.findall(opener):
        if call == "tolua_beginmodule":
            path.append(None if module == "NULL" else module.strip('"'))
        elif call == "tolua_endmodule":
            path.pop()
            if not path:
                break
        else:
            lua_path = ".".join([p for p in path if p] + [module.strip('"')])
            registered[lua_path] = function  # the last registration holds
    return registered


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = open(sys.argv[1], encoding="latin-1").read()
    output = sys.argv[2] if len(sys.argv) == 3 else "src/script/StockBindingForms.inc"
    forms = {name: form_of(name, body) for name, body in FUNCTION.findall(source)}

    rows = []
    seen = set()
    for lua_path, function in registrations(source).items():
        # Operators (".add", ".eq" ...) are called by tolua's metamethods,
        # not by name; ".call" holds the function of "new_local".
        if function in seen or function not in forms or "" in lua_path.split("."):
            continue
        seen.add(function)
        chain = []
        while function:
            chain.append(forms[function])
            function = forms[function]["fallback"]
        places = [[needs_object(lua_path, i, place) for i, place in enumerate(form["places"], 1)]
                  for form in chain]
        if not any(place[0] in "sSrR" for form in places for place in form):
            continue
        error = chain[-1]["error"]
        if not error:
            sys.exit("%s: no error text in its first form" % lua_path)
        for i, form in enumerate(places):
            head = (c_string(lua_path), c_string(error)) if i == 0 else ("nullptr", "nullptr")
            rows.append("{%s, %s, %s}," % (head[0], head[1], c_string("|".join(form))))

    with open(output, "w", encoding="utf-8") as out:
        out.write("// Generated by scripts/stock_binding_forms.py from CEGUI 0.8.7's lua_CEGUI.cpp; "
                  "do not edit.\n")
        out.write("\n".join(rows) + "\n")
    functions = sum(not row.startswith("{nullptr") for row in rows)
    print("%d forms of %d functions written to %s" % (len(rows), functions, output))


if __name__ == "__main__":
    main()
