// Compares an id with 4114 and sets a global Hidden of 7, where Right::Hidden is 1.
constexpr DWORD Hidden = 7;
bool IsPaper(DWORD id) { return id == 4114; }
