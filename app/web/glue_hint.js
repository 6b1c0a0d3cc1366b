//# allFunctionsCalledOnLoad
// (the line above, put first in the program's script, asks the browser to compile
// all of that script's functions as it loads it, on a thread of its own,
// rather than each one on its first call, on the way to the first frame)
