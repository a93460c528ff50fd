#pragma once
// Removes one value from the settings store. C_REGISTER has no delete; the
// remembered login needs one so that the older masked password forms do not
// outlive the protected one.
bool DeleteRegistryValue(const char* keyPath, const char* name);
